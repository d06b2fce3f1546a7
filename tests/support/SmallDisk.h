// A disk that is full after a few KB: a tmpfs of that size mounted on a temporary folder for
// one test. Mounting needs root; without it the test says so and skips.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <unistd.h>

struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallDisk(const char* size = "size=64k") {
        mounted =
            geteuid() == 0 && dir.isValid() &&
            ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
};
