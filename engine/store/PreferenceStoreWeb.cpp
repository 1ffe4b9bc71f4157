#ifdef __EMSCRIPTEN__
#include "engine/store/PreferenceStoreWeb.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"

#include <emscripten.h>

namespace Snow
{

void BrowserStoreWritten()
{
    EM_ASM({ if (Module.snowStoreWritten) Module.snowStoreWritten(); });
}

void PreferenceStore::BrowserCopyFailed(const std::string& reason)
{
    if (reason == m_saveProblem)
        return;
    m_saveProblem = reason;
    Log::Error("[PlayerPrefs] - Progress cannot be saved to \"{0}\": {1}; it is kept for this run and written "
               "once the browser takes it.",
               m_file.string(), reason);
}

void PreferenceStore::BrowserCopyKept()
{
    if (m_saveProblem.empty())
        return;
    Log::Info("[PlayerPrefs] - Progress is saved again to \"{0}\".", m_file.string());
    m_saveProblem.clear();
}

}  // namespace Snow

extern "C" EMSCRIPTEN_KEEPALIVE void snow_store_copy_result(int ok, const char* reason)
{
    if (ok)
        Snow::PlayerPrefs::Store().BrowserCopyKept();
    else
        Snow::PlayerPrefs::Store().BrowserCopyFailed(reason && *reason ? reason : "the browser's storage refused it");
}
#endif
