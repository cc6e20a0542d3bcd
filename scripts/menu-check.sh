# Checks that a screenshot shows the main menu: the blue panel of the carousel's front entry in
# the middle and the green version text in the bottom right corner (a black or half-drawn picture
# has neither). Sourced by the stages that start a built game; needs ImageMagick's convert.
#   check_menu SHOT.png   (prints why and returns 1 when it does not)

# Share (0..1) of a screenshot's region whose pixels pass an ImageMagick fx test.
menu_share() {
  convert "$1" -crop "$2" +repage -fx "$3" -format '%[fx:mean]' info:
}

check_menu() {
  local shot=$1 panel version
  [ -s "$shot" ] || { echo "no screenshot at $shot"; return 1; }
  panel=$(menu_share "$shot" 220x20+200+235 'b > 0.3 && b > r + 0.15 ? 1 : 0')
  version=$(menu_share "$shot" 50x14+590+466 'g > 0.3 && r < 0.25 && b < 0.3 ? 1 : 0')
  awk -v s="$panel" 'BEGIN { exit !(s >= 0.5) }' ||
    { echo "$shot: no menu panel in the middle (share $panel)"; return 1; }
  awk -v s="$version" 'BEGIN { exit !(s >= 0.05) }' ||
    { echo "$shot: no version text in the corner (share $version)"; return 1; }
}
