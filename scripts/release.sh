#!/usr/bin/env bash
# Builds every deliverable and writes them to dist/ with their checksums, V being the project's
# version (scripts/version.sh) and ARCH the machine's Debian architecture:
#   gloamreach_V_ARCH.deb              the game (CPack, from the release build in build/)
#   gloamreach-engine-dev_V_ARCH.deb   the engine's development files (the same)
#   gloamreach-V-win64.zip             the Windows build (scripts/build-windows.sh)
#   gloamreach-V-web.tar.gz            the web site (scripts/build-web.sh's build-web/site/)
#   gloamreach-V-source.tar.gz         the sources of the commit checked out (git archive)
#   SHA256SUMS                         the checksums of the files above
# Uses the test command's build folders, so after a run of it little is left to build. Installs
# what is missing, like the build scripts it runs. Ends by checking dist/ (release-check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

version="$(bash scripts/version.sh)"
arch="$(dpkg --print-architecture)"
commit="$(git rev-parse --short HEAD)"
echo "== release $version of $commit"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: uncommitted changes: the programs are built with them, the source archive" \
    "holds the commit $commit without them" >&2
fi

start=$SECONDS
step() { echo "== release: $* (at $((SECONDS - start)) s)"; }

step "Debian packages (build/)"
bash scripts/install-deps.sh
bash scripts/build.sh build -DGLOAM_SANITIZE=OFF -DGLOAM_INSTALL=ON
packages="$PWD/build/release-packages"
rm -rf "$packages"
(cd build && cpack -G DEB -B "$packages" >"$packages.log" 2>&1) || {
  cat "$packages.log" >&2
  exit 1
}

step "Windows zip (build-windows/)"
bash scripts/build-windows.sh
zip="build-windows/gloamreach-$version-win64.zip"

step "web site (build-web/site/)"
bash scripts/build-web.sh

step "dist/"
rm -rf dist
mkdir dist
cp "$packages/gloamreach_${version}_$arch.deb" \
  "$packages/gloamreach-engine-dev_${version}_$arch.deb" "$zip" dist/
# The archives hold their files in name order, owned by root, dated at the commit.
stamp="@$(git log -1 --format=%ct)"
tar -C build-web --sort=name --owner=0 --group=0 --numeric-owner --mtime="$stamp" \
  --transform "s,^site,gloamreach-$version-web," -cf - site |
  gzip -n -9 >"dist/gloamreach-$version-web.tar.gz"
git archive --format=tar --prefix="gloamreach-$version/" HEAD |
  gzip -n -9 >"dist/gloamreach-$version-source.tar.gz"
(cd dist && sha256sum -- *.deb *.zip *.tar.gz >SHA256SUMS)

step "check"
bash scripts/release-check.sh dist
