#pragma once

#include <QString>

namespace testsupport {

// The folder that the build fills with the report templates (reports/) and
// pictures (resources/), as the installed program has them beside itself:
// the folder the test suites are given in NS_TEST_APPLICATION_FOLDER, else
// the build folder above the running test program's folder (tests/), so
// that a tree built or moved anywhere finds its own copy.
QString applicationFolder();

} // namespace testsupport
