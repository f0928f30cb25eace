#pragma once

#include <cstdlib>
#include <unistd.h>

namespace testsupport {

// The administrator writes to any file and folder: a test of a file or
// folder this user may not write to takes an ordinary user's rights while it
// runs (keeping the administrator as the saved user, to take back at the
// end). held() is false where the rights could not be taken; a test run by
// an ordinary user keeps its own.
class OrdinaryUserRights {
public:
    OrdinaryUserRights() : m_wasAdministrator(geteuid() == 0)
    {
        m_held = !m_wasAdministrator || setresuid(65534, 65534, 0) == 0;
    }
    ~OrdinaryUserRights()
    {
        if (m_wasAdministrator && m_held && setresuid(0, 0, 0) != 0)
            std::abort();
    }
    OrdinaryUserRights(const OrdinaryUserRights &) = delete;
    OrdinaryUserRights &operator=(const OrdinaryUserRights &) = delete;
    bool held() const { return m_held; }

private:
    bool m_wasAdministrator;
    bool m_held;
};

} // namespace testsupport
