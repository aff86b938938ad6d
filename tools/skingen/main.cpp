// skingen: writes the default skin (Skin.csk and its pictures) into a folder.
//   skingen [--fonts FOLDER] [--preview FILE.png] OUTPUT_FOLDER

#include "tools/skingen/SkinGen.h"

#include <QGuiApplication>
#include <QString>

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    // A tool for build machines: it never needs a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is made after the platform is chosen, since constructing it loads the
    // platform plugin; the skin's font loading and painting need it to exist.
    QGuiApplication app(argc, argv);

    std::string fonts = kDefaultLabelFontFolder, preview, folder;
    // Each option takes the next argument as its value, and the first argument not starting with
    // '-' is the folder. A second folder, an unknown option or an option without a value clears
    // the folder, which leads to the usage text and exit code 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc)
            fonts = argv[++i];
        else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc)
            preview = argv[++i];
        else if (argv[i][0] != '-' && folder.empty())
            folder = argv[i];
        else {
            folder.clear();
            break;
        }
    }
    if (folder.empty()) {
        std::cerr << "usage: skingen [--fonts FOLDER] [--preview FILE.png] OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        // The folder is made first because WriteSkin needs it to exist. Any exception, such as a
        // missing label face or a failed write, ends with exit code 1; the preview is saved only
        // after the skin files are written.
        std::filesystem::create_directories(folder);
        const TDefaultSkin skin = MakeDefaultSkin(fonts);
        WriteSkin(skin, folder);
        if (!preview.empty() && !PreviewSkin(skin).save(QString::fromStdString(preview), "PNG"))
            throw Exception("Cannot write the preview " + preview);
    } catch (const std::exception& e) {
        std::cerr << "skingen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
