# Writes the page's build stamp (a hash of the game and the page) into the service worker, so that a new
# build is a new cache and the old one is dropped.
set(stamp "")
foreach(f snowcrowd.wasm snowcrowd.data snowcrowd.js index.html loader.js manifest.webmanifest)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND stamp ${h})
endforeach()
string(SHA256 stamp "${stamp}")
string(SUBSTRING ${stamp} 0 16 stamp)
file(READ ${OUT}/sw.js sw)
string(REPLACE "@BUILD_STAMP@" "${stamp}" sw "${sw}")
file(WRITE ${OUT}/sw.js "${sw}")
