// Standard input and named pipes can be read once only. An input that is read more
// than once (for its encoding, then for its lines) is first copied into a temporary
// file, which is then read as any file is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

#include "regular_file.h"

namespace orvane::io {

// The most a copy may hold: 1 GiB, ten times the largest field data seen (a 111 MB
// table) and little enough for a temporary folder in memory (tmpfs) or a small disk.
inline constexpr std::uint64_t kMaxSpooledBytes = std::uint64_t{1} << 30;

// The folder temporary files go to: $TMPDIR when it is set, else /tmp.
std::string TemporaryFolder();

// Copies what `read` gives (up to `size` bytes into `buffer`, 0 at the end) into a
// new file in TemporaryFolder() and returns it open for reading. The file has no
// name (O_TMPFILE; where the file system cannot do that, it is named and its name
// removed at once), so that no way the program ends, a signal included, leaves it
// behind. With `error` set the returned file is not open: the file cannot be made or
// written (ENOSPC, EFBIG), or FileRefusal::TooLarge when more than `maxBytes` come.
// Exceptions of `read` pass through, the file closed.
ReadableFile SpoolToTemporaryFile(const std::function<std::size_t(char*, std::size_t)>& read,
                                  std::uint64_t maxBytes, std::error_code& error);

}  // namespace orvane::io
