#pragma once

// The store's side of keeping the player's data in a browser (web build only): the data folder is an
// IndexedDB-backed folder (IDBFS) that the page copies to IndexedDB after each write and when it is hidden
// or closed, and whose failures come back here.

namespace Snow
{
/// Tells the page that the store file changed, so it copies the folder to IndexedDB soon.
void BrowserStoreWritten();
}  // namespace Snow

extern "C"
{
/// The page's answer to a copy: `ok` 0 with the browser's `reason`, or 1 when the copy is kept.
void snow_store_copy_result(int ok, const char* reason);
}
