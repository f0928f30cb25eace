#pragma once

class frmFinal;

namespace patients {

// The chart kept, closed and hidden, for the next opening in the main
// window's area, or null. A chart closed in the area is kept there when its
// later pages were never built (they would hold what they read for its
// patient) and none is kept yet, and the chart the warm-up builds after
// sign-in is kept there from the start; the next chart opened in the area
// is that one, given its patient as a new chart is, so that its form, lists
// and grids are not built again. Every control of it is put back, by one
// walk, to what it held when it was built (patients::FormSnapshot). It goes
// with the main window.
frmFinal *keptChart();

} // namespace patients
