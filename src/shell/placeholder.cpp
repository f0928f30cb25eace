// Defines a single integer set to zero and nothing else.
int ns_placeholder_shell = 0;
