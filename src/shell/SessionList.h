#pragma once

namespace shell {
// The list of this run's result records.
void ShowSessionList();
}  // namespace shell
