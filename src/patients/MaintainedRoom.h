#pragma once

#include <QString>

// A maintained room is an earlier room an admission keeps after moving.

// Whether the admission keeps a maintained room. Errors reach the caller.
bool HasMaintainedRoom(const QString &admissionId);
