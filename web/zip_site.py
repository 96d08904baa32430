#!/usr/bin/env python3
"""Zips the web page's folder so that the same files always give the same bytes: the files at
the top of the archive in the order of their names, each with the same time, plain read-write
permissions and nothing about the machine or the user that zipped them.

    zip_site.py FOLDER ARCHIVE
"""
import pathlib
import sys
import zipfile

FIXED_TIME = (2000, 1, 1, 0, 0, 0)


def main():
    folder, archive = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    partial = archive.with_name(archive.name + '.partial')
    with zipfile.ZipFile(partial, 'w') as zipped:
        for path in sorted(folder.iterdir(), key=lambda path: path.name):
            if not path.is_file():
                continue
            entry = zipfile.ZipInfo(path.name, FIXED_TIME)
            entry.create_system = 3  # Unix, so that the permissions below count
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            zipped.writestr(entry, path.read_bytes(), compresslevel=9)
    partial.replace(archive)


if __name__ == '__main__':
    main()
