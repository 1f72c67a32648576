#!/usr/bin/env bash
# The mouse on the real program's windows: a right double click on a name label is two
# test notes and nothing more, and a press on the program list that brings up a message
# box leaves no test note sounding, whether the button is let go while the box is up or
# after it closed. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"

start_session mouse
# The volume away from its default, which a double click on its name would bring back.
# Program 10 shown, three names in the set: the list opens with nothing selected, and a
# press below the names chooses no program, which the field reports out of range.
start_program "$build" \
  $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\n[ProgramChange]\r\nMinimumValue=1\r\nProgram(0-127)=9\r\n[ControlChange]\r\nVolume=90\r\n[FormProgramList]\r\nTop=300\r\nLeft=700\r\nHeight=300\r\nWidth=400\r\nListName=Short\r\n' \
  $'[Short]\r\n001=A\r\n002=B\r\n003=C\r\n'

# Places in the windows as laid out at their default sizes.
volume_label=(375 70)
program_label=(33 333)
below_names=(300 150)

xdotool mousemove --window "$window" "${volume_label[@]}" click --repeat 2 --delay 80 3
expect_sent "a right double click on the volume's name" $'90 3c 78\n80 3c 28\n90 3c 78\n80 3c 28'

# Each time the list opens, program 10 is sent and nothing is selected, so a press below
# the names changes the program to none and brings up the message.
open_program_list() {
  xdotool mousemove --window "$window" "${program_label[@]}" click 1
  wait_until 50 xdotool search --name '^プログラムの選択$' || fail "the program list did not open"
  dialog=$(xdotool search --name '^プログラムの選択$' | head -1)
  expect_sent "opening the program list" 'c0 09'
}
# The message box bears the program's title, as the main window does.
expect_message_box() {
  [ "$(xdotool search --onlyvisible --name '^Tavorin$' | wc -l)" -ge 2 ] || fail "no message box came up"
}
close_program_list() {
  give_keyboard "$dialog"
  xdotool key Escape
  expect_sent "closing the program list" 'c0 09'
}

open_program_list
xdotool mousemove --window "$dialog" "${below_names[@]}" mousedown 1; sleep 0.5
expect_message_box
xdotool key Return; sleep 0.3; xdotool mouseup 1
expect_sent "a press held while its message box was closed" $'90 3c 78\n80 3c 28'
close_program_list

open_program_list
xdotool mousemove --window "$dialog" "${below_names[@]}" mousedown 1; sleep 0.5
expect_message_box
xdotool mouseup 1; sleep 0.3; xdotool key Return
expect_sent "a press let go while its message box was up" $'90 3c 78\n80 3c 28'
close_program_list

close_by_menu
echo "e2e mouse: passed"
