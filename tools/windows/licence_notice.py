"""Writes NOTICES.txt into the Windows game's folder: what each shipped library is, and the
full licence text of every component inside the folder's programs and libraries, as their
licences ask of whoever passes them on in binary form:

- Qt, and each third-party component that Qt's own attribution records (qt_attribution.json
  in its source) place in the Qt libraries and plugins shipped, as this Qt was configured;
- GCC's run-time libraries and the mingw-w64 run-time, in Debian's own statement of their
  licences (their packages' copyright files), with the GCC Runtime Library Exception;
- the licence texts those statements refer to by their path on a Debian system.

    licence_notice.py QT_PREFIX ATTRIBUTIONS FOLDER COMPILER

QT_PREFIX is Qt for Windows as built (its feature headers tell how it was configured),
ATTRIBUTIONS the attribution records and licence files copied from its source
(tools/windows/qt.sh), FOLDER the game's folder, COMPILER the C++ compiler it was built with.
Fails, naming it, on a component of Qt's records that the table below does not place."""

import glob
import hashlib
import json
import os
import re
import subprocess
import sys

# Every component of Qt's attribution records, by its Id: whether it is compiled into the
# Qt libraries and plugins in the folder. Each rule is given the features Qt was built with
# and the folder's files (paths with forward slashes); Qt's records say where each is used.
def feature(features, name):
    return features.get(name, False)


def uses(name):
    """A component compiled in when Qt was built with the feature."""
    return lambda features, files: feature(features, name)


def bundled(name, system_name=None):
    """A library Qt builds from its own copy when the feature is on and the system's copy is
    not used."""
    return lambda features, files: (feature(features, name)
                                    and not feature(features, system_name or f"system_{name}"))


always = lambda features, files: True  # noqa: E731 - compiled into Qt Core or Qt Gui unconditionally
never = lambda features, files: False  # noqa: E731 - another platform's, a module or tool not shipped


def plugin(path):
    return lambda features, files: path in files


QT_COMPONENTS = {
    # Qt Core
    "doubleconversion": bundled("doubleconversion"),
    "pcre2": bundled("regularexpression", "system_pcre2"),
    "pcre2-sljit": bundled("regularexpression", "system_pcre2"),
    "zlib": lambda features, files: not feature(features, "system_zlib"),
    "tinycbor": lambda features, files: feature(features, "cborstreamreader") or feature(features, "cborstreamwriter"),
    "easing": uses("easingcurve"),
    "blake2": always, "md4": always, "md5": always, "sha1": always, "sha3_endian": always,
    "sha3_keccak": always, "rfc6234": always, "siphash": always,
    "unicode-character-database": always, "unicode-cldr": always,
    # Qt Gui
    "freetype": bundled("freetype"), "freetype-zlib": bundled("freetype"),
    "freetype-bdf": bundled("freetype"), "freetype-pcf": bundled("freetype"),
    "harfbuzz-ng": bundled("harfbuzz"),
    "libpng": bundled("png"),
    "md4c": bundled("textmarkdownreader"),
    "grayraster": always, "smooth-scaling-algorithm": always, "xserverhelper": always,
    # The PDF writer's colour profile and glyph names.
    "icc-sRGB-color-profile": uses("pdf"),
    "aglfn": uses("pdf"),
    "opengl-headers": uses("opengl"),
    "opengl-es2-headers": uses("opengles2"),
    # Image format plugins, shipped only if in the folder.
    "libjpeg": plugin("imageformats/qjpeg.dll"),
    # ARM NEON, Unix, macOS, Android, WebAssembly, X11.
    "pixman": never, "forkfd": never, "qeventdispatcher_cf": never, "cocoa-platform-plugin": never,
    "android-native-style": never, "android-gradle-wrapper": never, "vera_font": never,
    "dejayvu": never, "xcb-xinput": never,
    # Modules not shipped (D-Bus, Network, Test), and Qt's build system, tools and tests.
    "libdbus-1-headers": never, "psl": never, "libpsl": never, "valgrind": never, "cycle": never,
    "linuxperf": never, "catch2": never, "extra-cmake-modules": never, "kwin": never,
    "webgradients": never,
}


# Components placed by how their Id begins, in any case: all of Vulkan's (its API registry,
# from which Qt generates its Vulkan functions, and its memory allocator) are compiled in
# only with Qt's Vulkan support.
QT_COMPONENT_FAMILIES = {
    "vulkan": uses("vulkan"),
}


def placing_rule(component_id):
    """The rule that says whether the component is shipped, or None if nothing places it."""
    if component_id in QT_COMPONENTS:
        return QT_COMPONENTS[component_id]
    return next((rule for start, rule in QT_COMPONENT_FAMILIES.items()
                 if component_id.lower().startswith(start)), None)


def qt_features(prefix):
    """Qt's configure features, from the config headers of its modules (not the one for
    Qt's bootstrapped build tools): name to on or off."""
    features = {}
    headers = [header for header in glob.glob(os.path.join(prefix, "include", "**", "*.h"), recursive=True)
               if re.fullmatch(r"qconfig\.h|qt\w+-config(_p)?\.h", os.path.basename(header))]
    for header in headers:
        with open(header, encoding="utf-8") as text:
            for name, value in re.findall(r"^#define QT_FEATURE_(\w+) (-?1)\b", text.read(), re.M):
                features[name] = value == "1"
    if not features:
        raise SystemExit(f"licence_notice: no feature headers in {prefix}")
    return features


def shipped_files(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                  for root, _, names in os.walk(folder) for name in names)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read().replace("\r\n", "\n").rstrip() + "\n"


def attribution_entries(attributions):
    """Every entry of Qt's records, with the folder of the record it is in."""
    for record in sorted(glob.glob(os.path.join(attributions, "**", "qt_attribution.json"),
                                   recursive=True)):
        # Qt's records hold line breaks inside strings, which Qt's own reader allows.
        entries = json.loads(read(record), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            yield entry, os.path.dirname(record)


def one_line(text):
    return " ".join(str(text).split())


class notice:
    def __init__(self):
        self.parts = []
        self.texts_seen = {}  # licence text digest -> where it was given in full

    def add(self, text=""):
        self.parts.append(text)

    def heading(self, title, underline):
        self.add(title)
        self.add(underline * len(title))
        self.add()

    def licence_text(self, text, where):
        """The text in full the first time, a reference to it after."""
        digest = hashlib.sha256(text.encode()).hexdigest()
        if digest in self.texts_seen:
            self.add(f"Its licence text is the same as that of {self.texts_seen[digest]}, above.")
            self.add()
            return
        self.texts_seen[digest] = where
        self.add(text)


def package_of(path):
    """The Debian package that installed `path`, and its version."""
    owner = subprocess.run(["dpkg", "-S", os.path.realpath(path)], capture_output=True, text=True)
    if owner.returncode != 0:
        owner = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True, check=True)
    package = owner.stdout.split(":")[0].strip()
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                             text=True, check=True).stdout
    return package, version


def compiler_file(compiler, name):
    found = subprocess.run([compiler, f"-print-file-name={name}"], capture_output=True, text=True,
                           check=True).stdout.strip()
    if not os.path.isabs(found):
        raise SystemExit(f"licence_notice: {compiler} does not know where {name} is")
    return found


def main(qt_prefix, attributions, folder, compiler):
    features = qt_features(qt_prefix)
    files = shipped_files(folder)
    with open(os.path.join(qt_prefix, "lib", "cmake", "Qt6", "Qt6ConfigVersionImpl.cmake"), encoding="utf-8") as cmake:
        qt_version = re.search(r'set\(PACKAGE_VERSION "([^"]+)"\)', cmake.read()).group(1)
    qt_files = [name for name in files if re.fullmatch(r"Qt6\w+\.dll|(platforms|styles|imageformats)/\w+\.dll", name)]
    qt_names = ", ".join(name.replace("/", "\\") for name in qt_files)

    components, unplaced = [], []
    for entry, record_folder in attribution_entries(attributions):
        rule = placing_rule(entry["Id"])
        if rule is None:
            unplaced.append(f'{entry["Id"]} ({os.path.relpath(record_folder, attributions)})')
        elif rule(features, files):
            components.append((entry, record_folder))
    if unplaced:
        raise SystemExit("licence_notice: Qt's records name components that tools/windows/"
                         "licence_notice.py does not place; say whether each is shipped: "
                         + ", ".join(unplaced))

    # The compiler's run-time libraries in the folder, and the start-up code and helpers that
    # GCC and mingw-w64 link into every program and library.
    runtime_packages = {}
    runtime_files = [name for name in files if name.endswith(".dll") and name not in qt_files]
    for name in runtime_files:
        runtime_packages.setdefault(package_of(compiler_file(compiler, name)), []).append(name)
    linked_in = {package_of(compiler_file(compiler, name)) for name in ("crt2.o", "libgcc.a")}
    for package in linked_in:
        runtime_packages.setdefault(package, [])

    out = notice()
    out.heading("Hunt the Gronax for Windows: notices and licences", "=")
    out.add("Hunt the Gronax itself is free software under the MIT licence (LICENSE.txt). It comes")
    out.add("with the libraries below, each under its own licence. This file gives those licences")
    out.add("in full, as they ask of whoever passes the libraries on.")
    out.add()
    out.add(f"  {qt_names}")
    out.add(f"      Qt {qt_version} and the third-party code compiled into it (part 1)")
    runtime_list = sorted(runtime_packages.items())
    for number, ((package, version), names) in enumerate(runtime_list, start=2):
        what = names + (["code linked into gronax.exe and each library"]
                        if (package, version) in linked_in else [])
        out.add(f"  {', '.join(what)}")
        out.add(f"      from Debian's package {package} {version} (part {number})")
    out.add()

    out.heading(f"1. Qt {qt_version}", "-")
    out.add(f"{qt_names} are the Qt Toolkit {qt_version},")
    out.add("Copyright (C) The Qt Company Ltd. and other contributors, used under the GNU Lesser")
    out.add("General Public License version 3 (1.1 below), which builds on the GNU General Public")
    out.add("License version 3 (1.2). You may replace them with other builds of the same Qt")
    out.add("version, made from its source. They were built, unchanged, from")
    with open(os.path.join(qt_prefix, "debian-source.txt"), encoding="utf-8") as source:
        out.add(source.read().rstrip())
    out.add("The same source can be had from Debian's archive with the command above, and the")
    out.add("script that built them is tools/build_windows.sh in the game's own source.")
    out.add()
    out.heading("1.1 GNU Lesser General Public License version 3", "~")
    out.licence_text(read(os.path.join(attributions, "LICENSES", "LGPL-3.0-only.txt")), "1.1")
    out.add()
    out.heading("1.2 GNU General Public License version 3", "~")
    out.licence_text(read(os.path.join(attributions, "LICENSES", "GPL-3.0-only.txt")), "1.2")
    out.add()
    for number, (entry, record_folder) in enumerate(components, start=3):
        where = f"1.{number}"
        out.heading(f"{where} {one_line(entry['Name'])}", "~")
        out.add(f"In Qt {qt_version}: {one_line(entry.get('QtUsage', ''))}")
        if entry.get("Version"):
            out.add(f"Version: {one_line(entry['Version'])}")
        if entry.get("Copyright"):
            copyright = entry["Copyright"]
            lines = copyright if isinstance(copyright, list) else copyright.splitlines()
            out.add("Copyright: " + "\n           ".join(line.strip() for line in lines if line.strip()))
        out.add(f"Licence: {one_line(entry['License'])}")
        out.add()
        names = list(entry.get("LicenseFiles", []))
        for key in ("CopyrightFile", "LicenseFile"):
            if entry.get(key):
                names.append(entry[key])
        if not names:
            out.add("It carries no licence text of its own beyond the above.")
            out.add()
        for name in names:
            out.licence_text(read(os.path.normpath(os.path.join(record_folder, name))), where)
            out.add()

    for number, ((package, version), names) in enumerate(runtime_list, start=2):
        out.heading(f"{number}. Debian's package {package} {version}", "-")
        out.add("Debian's statement of its copyright and licences, as it installs it in")
        out.add(f"/usr/share/doc/{package}/copyright:")
        out.add()
        out.licence_text(read(f"/usr/share/doc/{package}/copyright"), f"part {number}")
        out.add()

    # The texts that Debian's statements name by their place on a Debian system.
    referred = sorted(set(re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+])",
                                     "\n".join(out.parts))))
    if referred:
        out.heading(f"{len(runtime_list) + 2}. Licence texts referred to above by their path", "-")
        for name in referred:
            path = f"/usr/share/common-licenses/{name}"
            out.heading(path, "~")
            out.licence_text(read(path), path)
            out.add()

    with open(os.path.join(folder, "NOTICES.txt"), "w", encoding="utf-8", newline="\r\n") as result:
        result.write("\n".join(out.parts).rstrip() + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
