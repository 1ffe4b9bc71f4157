#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "tools/devtools/SystemFolders.h"

#include <string>

/// The behaviour `ScreenShotMgr` and `ScrenShotMgr` share: each press of Space saves the frame, once it is
/// fully drawn, as "{folder}/ScreenShotImage{n}.png", n counting from 1 in every run of the program and
/// passing over every number a picture in the folder already has, so none is overwritten. Without a GPU
/// nothing is written and an error is logged.
class ScreenShotToFolder : public Snow::Component
{
public:
    /// The system folder pictures go to; set in the scene.
    SpecialFolder SpecialFolderPath = SpecialFolder::Desktop;
    /// Appended directly to the system folder's path ("/Store" gives ".../Pictures/Store").
    std::string PathName;

    /// Number the next picture gets. [Limits: >= 1]
    int ImgIdx() const { return m_imgIdx; }
    /// The system folder's path followed directly by `PathName`.
    std::string FolderPath() const;
    /// "{0}/ScreenShotImage{1}.png" of a folder and a picture number.
    static std::string FileName(const std::string& folder, int imgIdx);

    /// What Space does: saves the current frame at its end, under the next number. The number is only
    /// used up when the file was written.
    void Capture();

protected:
    void Tick(float dt) override;

private:
    Snow::Routine CaptureRoutine();

    int m_imgIdx = 1;
};
