#pragma once

#include <QStringList>

namespace ui {

// The faces the windows were laid out for, installed once on the application
// (the program's start and the tests' start), so that texts take the room
// their boxes and columns were measured for:
// - the TrueType "Tahoma" is added from the folder the system's packages put
//   it in (`facesFolders`), where the font list does not look; a machine
//   without it draws Tahoma in Liberation Sans;
// - "Arial" and "Courier New" are drawn in the faces of their metrics,
//   Liberation Sans and Liberation Mono, where the machine has no face of
//   that name and does not map them itself; "MS Sans Serif" in Liberation
//   Sans, the nearest scalable face;
// - a control that names no face draws in MS Sans Serif 8.
void installDesignedFaces();

// Where the faces that the font list does not hold are looked for.
QStringList facesFolders();

} // namespace ui
