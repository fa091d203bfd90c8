#pragma once

// The failure texts a request callback receives in place of a result. Callers compare
// them; they are never shown to the user.
namespace NetFailure {

// No connection, a time-out, a status outside 200-299, an unacceptable content type or
// a body that is not JSON.
inline constexpr const char* RequestError = "NetRequestError";
// A required argument was empty, or the reply was empty or not of the expected shape.
inline constexpr const char* NullError = "NetNullError";
// The caller cancelled the request's task.
inline constexpr const char* RequestCancel = "NetRequestCancel";

} // namespace NetFailure
