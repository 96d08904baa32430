"""The Windows release as a distributor ships it: built again elsewhere from the same
commit, the zip and the installer are the same byte for byte; built with a code-signing
certificate (a throwaway one made here), gronax.exe, the uninstaller and the installer carry
signatures that verify; the licence notices name every component shipped; and the program
carries its icon in every size Windows asks for.

    windows_release_test.py BUILD_FOLDER SCRATCH_FOLDER

BUILD_FOLDER is what tools/build_windows.sh wrote (build-windows); the second build goes
into SCRATCH_FOLDER."""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_windows_build_under_wine import FOLDER, wine_prefix  # noqa: E402

repository = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILT = AGAIN = None


def release_files(folder):
    """The zip and the installer in a build folder."""
    zips = glob.glob(os.path.join(folder, "hunt-the-gronax-*-windows-x64.zip"))
    setups = glob.glob(os.path.join(folder, "hunt-the-gronax-*-setup.exe"))
    assert len(zips) == 1 and len(setups) == 1, f"no zip and installer in {folder}"
    return zips[0], setups[0]


def build_again(extra_env=None):
    """Runs tools/build_windows.sh into the scratch folder; returns what it printed."""
    result = subprocess.run(["bash", "tools/build_windows.sh", "--output", AGAIN], cwd=repository,
                            env={**os.environ, **(extra_env or {})}, capture_output=True, text=True,
                            timeout=3600)
    if result.returncode != 0:
        raise AssertionError(f"tools/build_windows.sh --output {AGAIN} failed:\n"
                             f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result.stdout


def zipped(zip_path, name):
    with zipfile.ZipFile(zip_path) as archive:
        top = archive.namelist()[0].split("/")[0]
        return archive.read(f"{top}/{name}")


def icon_sizes(icon):
    """The sizes of the images in a Windows .ico, and their bytes."""
    reserved, kind, count = struct.unpack_from("<HHH", icon)
    assert (reserved, kind) == (0, 1), "not an icon file"
    images = {}
    for index in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", icon, 6 + 16 * index)
        images[width or 256] = icon[offset:offset + size]
    return images


class windows_release(unittest.TestCase):
    # Named so that unittest runs it first: the signed build after it reuses its build tree.
    def test_built_again_elsewhere_the_zip_and_installer_are_the_same_byte_for_byte(self):
        shutil.rmtree(AGAIN, ignore_errors=True)
        said = build_again()
        self.assertIn("Unsigned: no GRONAX_SIGNING_CERTIFICATE and GRONAX_SIGNING_KEY given", said)
        first, second = release_files(BUILT), release_files(AGAIN)
        self.assertEqual([os.path.basename(path) for path in first],
                         [os.path.basename(path) for path in second])
        for one, other in zip(first, second):
            with open(one, "rb") as a, open(other, "rb") as b:
                if a.read() == b.read():
                    continue
            differing = []
            if one.endswith(".zip"):
                with zipfile.ZipFile(one) as a, zipfile.ZipFile(other) as b:
                    for entry in a.infolist():
                        twin = b.getinfo(entry.filename)
                        if (a.read(entry), entry.date_time, entry.external_attr) != \
                                (b.read(twin), twin.date_time, twin.external_attr):
                            differing.append(entry.filename)
            self.fail(f"{one} and {other}, built from the same commit, differ"
                      + (f": {differing}" if differing else ""))

    def test_icon_holds_every_size_windows_asks_for_and_the_program_carries_it(self):
        with open(os.path.join(BUILT, "build", "windows", "gronax.ico"), "rb") as file:
            images = icon_sizes(file.read())
        self.assertEqual(sorted(images), [16, 20, 24, 32, 40, 48, 64, 128, 256])
        program = zipped(release_files(BUILT)[0], "gronax.exe")
        for size, image in images.items():
            self.assertIn(image, program, f"gronax.exe lacks the {size}-pixel icon")

    def test_notice_gives_the_licence_of_every_component_shipped(self):
        zip_path = release_files(BUILT)[0]
        notice = zipped(zip_path, "NOTICES.txt").decode("utf-8").replace("\r\n", "\n")
        headings = re.findall(r"(?m)^1\.\d+ (.+)$", notice)
        with zipfile.ZipFile(zip_path) as archive:
            binaries = [name.split("/", 1)[1] for name in archive.namelist()
                        if name.endswith((".dll", ".exe"))]
        for binary in binaries:
            self.assertIn(binary.replace("/", "\\"), notice, f"{binary} is not named in NOTICES.txt")
        # Each library's licence, in full.
        for text, what in [("GNU LESSER GENERAL PUBLIC LICENSE", "Qt's licence"),
                           ("GNU GENERAL PUBLIC LICENSE", "the GPL that Qt's and GCC's licences build on"),
                           ("GCC RUNTIME LIBRARY EXCEPTION", "GCC's run-time library exception"),
                           ("Files: mingw-w64-libraries/winpthreads/*", "the threads library's licence"),
                           ("mingw-w64-crt", "the mingw-w64 run-time's licence")]:
            self.assertIn(text, notice, f"NOTICES.txt lacks {what}")
        for name in QT_THIRD_PARTY_SHIPPED:
            self.assertIn(name, headings, f"{name} is not in NOTICES.txt")
        for name in QT_THIRD_PARTY_NOT_SHIPPED:
            self.assertNotIn(name, headings, f"{name}, which the game does not ship, is in NOTICES.txt")

    def test_signed_build_carries_signatures_that_verify(self):
        keys = tempfile.mkdtemp(prefix="gronax-signing-")
        self.addCleanup(shutil.rmtree, keys, True)
        certificate, key = os.path.join(keys, "certificate.pem"), os.path.join(keys, "key.pem")
        password = "throwaway passphrase"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-keyout", key, "-out",
                        certificate, "-days", "2", "-subj", "/CN=Hunt the Gronax test signer",
                        "-addext", "extendedKeyUsage=codeSigning", "-passout", f"pass:{password}"],
                       check=True, capture_output=True, timeout=120)
        said = build_again({"GRONAX_SIGNING_CERTIFICATE": certificate, "GRONAX_SIGNING_KEY": key,
                            "GRONAX_SIGNING_KEY_PASSWORD": password})
        self.assertNotIn("Unsigned", said)
        self.assertNotIn(password, said, "the passphrase was printed")
        zip_path, setup = release_files(AGAIN)
        program = os.path.join(keys, "gronax.exe")
        with open(program, "wb") as file:
            file.write(zipped(zip_path, "gronax.exe"))
        # The uninstaller is inside the installer; installed, it is written out as signed.
        prefix = wine_prefix(keys)
        try:
            self.assertEqual(prefix.wine(setup, "/S"), 0)
            uninstaller = prefix.unix_path(f"{FOLDER}\\uninstall.exe")
            for signed in (program, uninstaller, setup):
                verified = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, "-in", signed],
                                          capture_output=True, text=True, timeout=120)
                self.assertEqual(verified.returncode, 0, f"{signed}:\n{verified.stdout}{verified.stderr}")
                self.assertIn("Hunt the Gronax test signer", verified.stdout)
        finally:
            prefix.close()


# The third-party components that Qt's attribution records place in the Qt libraries and
# plugins the game ships, as tools/windows/qt.sh configures Qt: the libraries Qt builds from
# its own copies, and the code it always holds.
QT_THIRD_PARTY_SHIPPED = [
    "Data Compression Library (zlib)", "PCRE2", "Freetype 2", "HarfBuzz-NG", "LibPNG", "MD4C",
    "Efficient Binary-Decimal and Decimal-Binary Conversion Routines for IEEE Doubles",
    "TinyCBOR", "Easing Equations by Robert Penner", "BLAKE2 (reference implementation)",
    "Secure Hash Algorithm SHA-3 - Keccak", "Secure Hash Algorithms SHA-384 and SHA-512",
    "SipHash Algorithm", "Unicode Character Database (UCD)",
    "Unicode Common Locale Data Repository (CLDR)", "Anti-aliasing rasterizer from FreeType 2",
    "Smooth Scaling Algorithm", "X Server helper",
]
# Those of other platforms, of modules and plugins not shipped, and of Qt's build and tests.
QT_THIRD_PARTY_NOT_SHIPPED = [
    "LibJPEG-turbo", "Vulkan Memory Allocator", "Pixman", "forkfd", "Cocoa Platform Plugin",
    "Valgrind", "The Public Suffix List", "Bitstream Vera Font",
]


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    BUILT, AGAIN = (os.path.abspath(argument) for argument in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
