// Internal: starting a program with one argument, without a shell.
#pragma once

#include <sys/types.h>

#include <string>

namespace sb::links::detail {

// Starts `program` (looked up on PATH) with `arg` as its one argument, through
// posix_spawnp and an argument vector, with the game's own open files closed and
// no signals blocked. Returns the child's pid, or -1 with the reason in *error.
// The caller reaps the child.
pid_t spawnWithArgument(const std::string& program, const std::string& arg, std::string* error);

}  // namespace sb::links::detail
