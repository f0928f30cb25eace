// Defines one zero-initialised global; having external linkage, its name must stay unique
// program-wide.
int ns_placeholder_hdb = 0;
