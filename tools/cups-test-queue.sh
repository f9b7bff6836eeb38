#!/usr/bin/env bash
# A private CUPS server for the printing tests, started without any init system.
#
#   cups-test-queue.sh start [--optional] DIR   start a server kept in DIR, print CUPS_SERVER=...
#   cups-test-queue.sh stop DIR                 stop that server and remove DIR
#   cups-test-queue.sh run DIR -- COMMAND...    start, run COMMAND with the server, stop
#
# The server listens on a unix socket only and holds two queues on one capture device:
# "tolvex-test", a raw queue and the default destination, and "tolvex-a4", a queue with a
# driver file (PPD) as Debian sets one up where the paper is A4: A4 by default, Letter
# among its sizes, a printable area 10 pt inside the edges, grey by default with a colour
# choice (ColorModel Gray/RGB), and PDF taken as it comes; and "tolvex-cr80", a card
# printer's queue whose driver file offers only the CR80 card (85.6 x 54 mm, size name
# CR80, printable to the edges), printing on both sides (Duplex). The capture backend writes every
# job into DIR/output: job-<id>.pdf (or .ps/.prn by document type) with the document
# exactly as the program sent it, and job-<id>.attrs beforehand with the queue, the copies
# and the options the job carries (on the driver queue with the driver's choices that the
# server derived from them, PageSize and ColorModel), so a test sees what a real printer
# would be asked for. The document appears under its final name only once complete.
#
# DIR/server.env holds the values for a client (CUPS_SERVER, TOLVEX_CUPS_QUEUE,
# TOLVEX_CUPS_A4_QUEUE, TOLVEX_CUPS_CR80_QUEUE, TOLVEX_CUPS_OUTPUT). With --optional, a server that cannot start is not an error: the
# reason goes to DIR/unavailable, server.env is not written and the exit code is 0, so
# tests can skip.
set -euo pipefail

queue=tolvex-test
a4_queue=tolvex-a4
cr80_queue=tolvex-cr80
PATH="$PATH:/usr/sbin:/sbin"

die() {
    echo "cups-test-queue: $*" >&2
    exit 1
}

usage() {
    sed -n '4,6p' "$0" | sed 's/^# *//' >&2
    exit 2
}

# The process runs and has not merely exited unreaped.
running() {
    [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# Stops the server recorded in DIR, if it still runs, and removes DIR.
stop_server() {
    local dir=$1
    [ -d "$dir" ] || return 0
    dir=$(cd "$dir" && pwd)
    # Only the server started for DIR is stopped: the recorded process must still be
    # a cupsd reading DIR's configuration, not another process that took its number.
    if [ -f "$dir/cupsd.pid" ]; then
        local pid
        pid=$(cat "$dir/cupsd.pid")
        if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "-c $dir/etc/cupsd.conf"; then
            kill -TERM "$pid" 2>/dev/null || true
            local deadline=$((SECONDS + 10))
            while running "$pid" && [ $SECONDS -lt $deadline ]; do
                sleep 0.1
            done
            if running "$pid"; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
        fi
    fi
    if [ -f "$dir/socket-dir" ]; then
        rm -rf -- "$(cat "$dir/socket-dir")"
    fi
    rm -rf -- "$dir"
}

write_backend() {
    local file=$1
    cat >"$file" <<'EOF'
#!/bin/sh
# Capture backend: keeps each job's document and the copies and options it carries in the
# folder its device URI names (tolvexcapture:/folder).
if [ $# -eq 0 ]; then
    echo 'direct tolvexcapture "Unknown" "Tolvex test capture"'
    exit 0
fi
if [ $# -lt 5 ]; then
    echo "ERROR: usage: tolvexcapture job user title copies options [file]" >&2
    exit 1
fi
umask 022
out=${DEVICE_URI#tolvexcapture:}
case "$CONTENT_TYPE" in
    application/pdf) ext=pdf ;;
    application/postscript) ext=ps ;;
    *) ext=prn ;;
esac
base="$out/job-$1"
printf 'job=%s\nqueue=%s\nuser=%s\ntitle=%s\ncopies=%s\noptions=%s\ncontent-type=%s\n' \
    "$1" "$PRINTER" "$2" "$3" "$4" "$5" "$CONTENT_TYPE" >"$base.attrs.tmp" || exit 1
if [ -n "$6" ]; then
    cat -- "$6" >"$base.tmp" || exit 1
else
    cat >"$base.tmp" || exit 1
fi
mv -- "$base.attrs.tmp" "$base.attrs" && mv -- "$base.tmp" "$base.$ext" || exit 1
exit 0
EOF
    chmod 0700 "$file"
}

# The driver file of the A4 queue. Its only filter line hands PDF to the device as it
# is, so the captured document is the program's own.
write_ppd() {
    cat >"$1" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TOLVEXA4.PPD"
*Manufacturer: "Tolvex"
*Product: "(Tolvex test printer)"
*ModelName: "Tolvex test A4 printer"
*ShortNickName: "Tolvex test A4 printer"
*NickName: "Tolvex test A4 printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "10 10 585 832"
*ImageableArea Letter/US Letter: "10 10 602 782"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*OpenUI *ColorModel/Color Mode: PickOne
*OrderDependency: 10 AnySetup *ColorModel
*DefaultColorModel: Gray
*ColorModel Gray/Grayscale: "<</ProcessColorModel /DeviceGray>>setpagedevice"
*ColorModel RGB/Color: "<</ProcessColorModel /DeviceRGB>>setpagedevice"
*CloseUI: *ColorModel
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
EOF
}

# The driver file of the card printer's queue: the CR80 card alone, both sides.
write_cr80_ppd() {
    cat >"$1" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TOLVEXCR.PPD"
*Manufacturer: "Tolvex"
*Product: "(Tolvex test card printer)"
*ModelName: "Tolvex test card printer"
*ShortNickName: "Tolvex test card printer"
*NickName: "Tolvex test card printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: CR80
*PageSize CR80/CR80 Card: "<</PageSize[153.07 242.65]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: CR80
*PageRegion CR80/CR80 Card: "<</PageSize[153.07 242.65]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: CR80
*ImageableArea CR80/CR80 Card: "0 0 153.07 242.65"
*DefaultPaperDimension: CR80
*PaperDimension CR80/CR80 Card: "153.07 242.65"
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 10 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
EOF
}

write_config() {
    local dir=$1 socket=$2
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice No
EOF
    cat >"$dir/etc/cupsd.conf" <<EOF
Listen $socket
Browsing No
LogLevel warn
WebInterface No
Printcap
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
}

start_server() {
    local dir=$1
    command -v cupsd >/dev/null || die "cupsd is not installed (Debian package cups-daemon)"
    command -v lpadmin >/dev/null || die "lpadmin is not installed (Debian package cups-client)"
    [ -x /usr/lib/cups/daemon/cups-exec ] || die "/usr/lib/cups/daemon/cups-exec is missing"

    stop_server "$dir"
    mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,output,bin/backend}
    dir=$(cd "$dir" && pwd)

    # A unix socket name holds at most 107 bytes; deep build folders get one under /tmp.
    local socket="$dir/cups.sock"
    if [ ${#socket} -gt 100 ]; then
        local socket_dir
        socket_dir=$(mktemp -d /tmp/tolvex-cups.XXXXXX)
        echo "$socket_dir" >"$dir/socket-dir"
        socket="$socket_dir/cups.sock"
    fi

    # The server runs programs from ServerBin only: the system's helpers, and our backend.
    local sub
    for sub in daemon filter notifier; do
        [ -e "/usr/lib/cups/$sub" ] && ln -s "/usr/lib/cups/$sub" "$dir/bin/$sub"
    done
    write_backend "$dir/bin/backend/tolvexcapture"
    write_config "$dir" "$socket"
    # The backend runs as the server's job user when the server runs as root.
    chmod 0777 "$dir/output"

    # No descriptor of the caller stays open in the server: a test runner waits for its pipes.
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" </dev/null 3>&- \
        >>"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"

    local deadline=$((SECONDS + 15))
    until [ -S "$socket" ] && lpstat -h "$socket" -r >/dev/null 2>&1; do
        if ! running "$(cat "$dir/cupsd.pid")"; then
            cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -5 >&2 || true
            die "cupsd exited at start-up"
        fi
        [ $SECONDS -lt $deadline ] || die "cupsd did not answer on $socket within 15 s"
        sleep 0.1
    done

    lpadmin -h "$socket" -p "$queue" -E -v "tolvexcapture:$dir/output" \
        -D "Tolvex test queue" -o printer-error-policy=abort-job >/dev/null ||
        die "cannot add the queue $queue"
    lpadmin -h "$socket" -d "$queue" >/dev/null || die "cannot make $queue the default destination"
    # CUPS calls drivers deprecated and says so on every lpadmin that names one.
    write_ppd "$dir/tolvex-a4.ppd"
    lpadmin -h "$socket" -p "$a4_queue" -E -v "tolvexcapture:$dir/output" -P "$dir/tolvex-a4.ppd" \
        -D "Tolvex test queue, A4 driver" -o printer-error-policy=abort-job >/dev/null 2>&1 ||
        die "cannot add the queue $a4_queue"
    write_cr80_ppd "$dir/tolvex-cr80.ppd"
    lpadmin -h "$socket" -p "$cr80_queue" -E -v "tolvexcapture:$dir/output" -P "$dir/tolvex-cr80.ppd" \
        -D "Tolvex test queue, card printer" -o printer-error-policy=abort-job >/dev/null 2>&1 ||
        die "cannot add the queue $cr80_queue"

    printf 'CUPS_SERVER=%s\nTOLVEX_CUPS_QUEUE=%s\nTOLVEX_CUPS_A4_QUEUE=%s\nTOLVEX_CUPS_CR80_QUEUE=%s\nTOLVEX_CUPS_OUTPUT=%s\n' \
        "$socket" "$queue" "$a4_queue" "$cr80_queue" "$dir/output" >"$dir/server.env"
    echo "CUPS_SERVER=$socket"
}

[ $# -ge 2 ] || usage
command=$1
shift
case "$command" in
start)
    optional=0
    if [ "$1" = --optional ]; then
        optional=1
        shift
    fi
    [ $# -eq 1 ] || usage
    dir=$1
    if [ $optional -eq 1 ]; then
        # The server's messages go on to stdout; what made it fail is kept.
        rc=0
        { reason=$( (start_server "$dir") 2>&1 1>&3) || rc=$?; } 3>&1
        if [ $rc -ne 0 ]; then
            stop_server "$dir"
            mkdir -p "$dir"
            printf '%s\n' "${reason:-cupsd could not be started}" >"$dir/unavailable"
            echo "cups-test-queue: no CUPS server for the tests: $reason" >&2
            exit 0
        fi
    else
        start_server "$dir"
    fi
    ;;
stop)
    [ $# -eq 1 ] || usage
    stop_server "$1"
    ;;
run)
    if [ $# -lt 3 ] || [ "$2" != -- ]; then
        usage
    fi
    dir=$1
    shift 2
    trap 'stop_server "$dir"' EXIT INT TERM
    start_server "$dir" >/dev/null
    set -a
    # shellcheck disable=SC1091
    . "$dir/server.env"
    set +a
    "$@"
    ;;
*)
    usage
    ;;
esac
