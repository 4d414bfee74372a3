// How a front end ends when an exception reaches no handler.
#pragma once

namespace orvane::io {

// An exception that cannot reach main (one thrown while another unwinds, as a
// painter can when memory runs out, or out of a noexcept function) ends the program
// here instead of in abort(): the temporary files of unfinished AtomicFiles removed,
// "PROGRAM: out of memory" (or "PROGRAM: " and the exception's text) on standard
// error, exit status 2. Nothing on that way allocates. `program` is kept: a literal.
void ReportUncaughtExceptions(const char* program);

// Writes `message` to standard error as it is, allocating nothing: for an
// out-of-memory message, prepared beforehand.
void WriteToStandardError(const char* message);

}  // namespace orvane::io
