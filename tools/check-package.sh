#!/usr/bin/env bash
# Checks the Debian package that tools/package.sh built: its control data
# (name, version, the libraries it depends on, the maintainer scripts), that
# every file an installed Zolvo needs is in it, and, unpacked into a staging
# folder, that the desktop entry, the AppStream data, the manual pages, the
# systemd unit and its user pass their own tools' checks.
#   tools/check-package.sh [PACKAGE.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls build-package/zolvo_*.deb)}
app_id=org.example.zolvo.Zolvo
problems=0
fail() {
    echo "check-package: $*" >&2
    problems=$((problems + 1))
}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zolvo ] || fail "the package is called \"$(field Package)\", not zolvo"
version=$(sed -n 's/^project(Zolvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(field Version)" = "$version" ] || fail "version $(field Version), the project's is $version"
depends=$(field Depends)
for library in libqt6core6 libqt6widgets6 libqt6network6 libpoconet libpocofoundation libhidapi-hidraw0 libudev1 fonts-liberation; do
    grep -q "$library" <<<"$depends" || fail "Depends names no $library: $depends"
done

changelog=$(dpkg-parsechangelog -l resources/debian/changelog -S Version)
[ "$changelog" = "$version" ] || fail "resources/debian/changelog ends at $changelog, the project is at $version"

control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -tvf -)
for script in postinst prerm postrm; do
    grep -Eq "^-rwxr-xr-x .* \./$script$" <<<"$control" || fail "no executable maintainer script $script"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(
    usr/bin/zolvo
    usr/bin/zolvoctl
    usr/bin/zolvo-virtual-device
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/man/man1/zolvo.1.gz
    usr/share/man/man1/zolvoctl.1.gz
    usr/share/man/man1/zolvo-virtual-device.1.gz
    usr/lib/udev/rules.d/70-zolvo.rules
    usr/lib/systemd/system/zolvo-serve.service
    usr/lib/sysusers.d/zolvo.conf
    usr/share/doc/zolvo/changelog.gz
    usr/share/zolvo/README
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for path in "${expected[@]}"; do
    grep -qx "\./$path" <<<"$contents" || fail "$path is not in the package"
done
outside=$(grep -Ev '^\./$|^\./usr(/|$)' <<<"$contents" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# Unpacked as dpkg would install it.
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
dpkg-deb -x "$deb" "$staging"
share=$staging/usr/share

# The programs as installed (stripped) still run.
"$staging/usr/bin/zolvoctl" --help | grep -q '^  serve ' || fail "the installed zolvoctl --help names no serve verb"
stand_in=$("$staging/usr/bin/zolvo-virtual-device" 2>&1 || true) # its usage, exit code 2
grep -q '^usage:' <<<"$stand_in" || fail "the installed zolvo-virtual-device does not run: $stand_in"

desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate refuses the desktop entry"
grep -q '^Exec=zolvo$' "$share/applications/$app_id.desktop" || fail "the desktop entry does not start zolvo"
grep -q "^Icon=$app_id$" "$share/applications/$app_id.desktop" || fail "the desktop entry names another icon"
# The metainfo, and with it whether its launchable desktop entry is there.
appstreamcli validate-tree --no-net "$staging" >/dev/null ||
    fail "appstreamcli refuses the metainfo: $(appstreamcli validate-tree --no-net "$staging")"

for size in "${sizes[@]}"; do
    png=$share/icons/hicolor/${size}x$size/apps/$app_id.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG: $(file -b "$png")"
done

for page in "$share"/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
    lexgrog "$page" >/dev/null || fail "lexgrog finds no NAME section in $page"
done

# The unit as systemd would load it, with its program and its manual page
# taken from the staging folder.
unit=$staging/usr/lib/systemd/system/zolvo-serve.service
grep -qx 'ExecStart=/usr/bin/zolvoctl serve --dir /var/lib/zolvo' "$unit" || fail "the unit does not run /usr/bin/zolvoctl serve"
mkdir "$staging/verify"
sed "s|^ExecStart=/usr/bin/|ExecStart=$staging/usr/bin/|" "$unit" >"$staging/verify/zolvo-serve.service"
# It warns of unknown keys and goes on, so anything it says is a problem.
if ! verified=$(MANPATH=$share/man systemd-analyze verify "$staging/verify/zolvo-serve.service" 2>&1) ||
    [ -n "$verified" ]; then
    fail "systemd-analyze verify: zolvo-serve.service: $verified"
fi

# The user the unit runs as, made by systemd-sysusers in a root of its own.
mkdir -p "$staging/root/etc" "$staging/root/usr/lib/sysusers.d"
cp "$staging/usr/lib/sysusers.d/zolvo.conf" "$staging/root/usr/lib/sysusers.d/"
systemd-sysusers --root="$staging/root" zolvo.conf >/dev/null 2>&1 || fail "systemd-sysusers refuses zolvo.conf"
grep -q '^zolvo:x:[0-9]*:[0-9]*:.*:/var/lib/zolvo:' "$staging/root/etc/passwd" 2>/dev/null ||
    fail "zolvo.conf makes no user zolvo with its home in /var/lib/zolvo"
grep -q '^zolvo:' "$staging/root/etc/group" 2>/dev/null || fail "zolvo.conf makes no group zolvo"
# Each product gives the node to the user at the seat, and on a line of its
# own (udev drops a line whose group is missing) to the group zolvo.
rules=$staging/usr/lib/udev/rules.d/70-zolvo.rules
for product in 0802 0801; do
    match="SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"feff\", ATTRS{idProduct}==\"$product\""
    grep -qxF "$match, TAG+=\"uaccess\"" "$rules" || fail "no uaccess line of its own for product $product"
    grep -qxF "$match, GROUP=\"zolvo\", MODE=\"0660\"" "$rules" || fail "no group zolvo for product $product"
done

if [ "$problems" -ne 0 ]; then
    echo "check-package: $deb: $problems problems" >&2
    exit 1
fi
echo "check-package: $deb: $(wc -l <<<"$contents") entries, Depends: $depends"
