#pragma once

#include <QString>

namespace app {

// The folder of the executable; report templates and pictures live beside it.
QString applicationFolder();
// Tests point the program at a folder of their own; empty restores the default.
void setApplicationFolder(const QString &folder);

// applicationFolder()/reports: one template file per report name.
QString reportsFolder();
// applicationFolder()/resources: pictures of the main window and the assistant.
QString resourcesFolder();

// This desktop's name, as the station log and the sign-in records show it.
QString hostName();

} // namespace app
