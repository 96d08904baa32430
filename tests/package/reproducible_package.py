"""Builds the game's Debian package a second time, from the same source in a fresh build
folder elsewhere, and checks that it is the same package byte for byte as this build's:
nothing of the time, the folder or the order in which it was built goes into it.

    /usr/bin/python3 tests/package/reproducible_package.py PACKAGE SOURCE_FOLDER SCRATCH_FOLDER \
        -DCMAKE_BUILD_TYPE=... [-DNAME=VALUE...]

The -D settings are the first build's own, so that the second is configured as it was."""

import hashlib
import io
import os
import shutil
import subprocess
import sys
import tarfile
import unittest

package_path = source = scratch = None
settings = []


def run(args, **run_args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=1200, **run_args)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(args)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def members(deb):
    """The package's members (ar) and, for its two archives, each file's mode, owner, time
    and content digest: what to point at when the packages differ."""
    listing = {}
    with open(deb, "rb") as package:
        data = package.read()
    assert data.startswith(b"!<arch>\n"), deb
    at = 8
    while at < len(data):
        header = data[at:at + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58])
        body = data[at + 60:at + 60 + size]
        listing[name] = f"ar time {int(header[16:28])}, {hashlib.sha256(body).hexdigest()[:16]}"
        if ".tar" in name:
            with tarfile.open(fileobj=io.BytesIO(body)) as archive:
                for entry in archive.getmembers():
                    digest = (hashlib.sha256(archive.extractfile(entry).read()).hexdigest()[:16]
                              if entry.isfile() else "")
                    listing[f"{name}:{entry.name}"] = (f"{entry.mode:o} {entry.uname}/{entry.gname} "
                                                       f"{entry.mtime} {digest}")
        at += 60 + size + size % 2
    return listing


class debian_package(unittest.TestCase):
    def test_built_again_elsewhere_it_is_the_same_byte_for_byte(self):
        shutil.rmtree(scratch, ignore_errors=True)
        build = os.path.join(scratch, "build")
        # Only what the package holds: the program and its files, none of the tests.
        run(["cmake", "-S", source, "-B", build, "-DGRONAX_BUILD_TESTS=OFF", *settings])
        run(["cmake", "--build", build, f"-j{os.cpu_count()}"])
        run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake")])
        again = os.path.join(build, os.path.basename(package_path))
        with open(package_path, "rb") as first, open(again, "rb") as second:
            if first.read() == second.read():
                shutil.rmtree(scratch, ignore_errors=True)
                return
        before, after = members(package_path), members(again)
        differences = [f"  {name}: {before.get(name, 'absent')} / {after.get(name, 'absent')}"
                       for name in sorted(set(before) | set(after)) if before.get(name) != after.get(name)]
        self.fail(f"{package_path} and {again}, built from the same source, differ:\n"
                  + "\n".join(differences))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    package_path, source, scratch = (os.path.abspath(argument) for argument in sys.argv[1:4])
    settings = sys.argv[4:]
    del sys.argv[1:]
    unittest.main(verbosity=2)
