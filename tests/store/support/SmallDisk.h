#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

// A real full disk for tests: runs `body` in a child process that has a
// fresh tmpfs of `kilobytes` mounted on `folder` (in a mount namespace of its
// own, so nothing outlives the child) and hands back the text `body`
// returned. std::nullopt when this machine cannot make such a file system
// (no user namespaces): the test skips.
std::optional<std::string> onSmallDisk(const QString& folder, int kilobytes, const std::function<std::string()>& body);

// Fills the file system of `folder` with a file "filler", leaving about
// `leaveBytes` free.
void fillDisk(const QString& folder, long leaveBytes = 0);
