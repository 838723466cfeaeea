# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as the tests expect to find it: its names and texts, its size, where its controls
lie and the colours they are drawn in."""

TITLE = "Entraînements aux Tabrelles"
# The name the program goes by: the error box's title, and its name on the accessibility bus
# and to a Wayland compositor.
APPLICATION = "tabrelles"

INSTRUCTION = "Donne ici le chiffre du Livret que tu désires entraîner"
DRAW_CAPTION = "Tirage au sort"
CHECK_CAPTION = "Vérifier"
RESTART_CAPTION = "Recommencer"
QUIT_CAPTION = "Quitter"
RANGE_MESSAGE = "Tu dois donner un nombre entre 1 et 24"
RIGHT_VERDICT = "Réponse juste"
WRONG_VERDICT = "Réponse fausse"


def question_text(multiplier, table):
    return f"{multiplier} x {table}"


def spoken_question(multiplier, table):
    """What an answer field is called for a screen reader."""
    return f"{multiplier} fois {table}"


def score_text(correct):
    return f"Tu as donné {correct} réponse justes !"


def time_text(seconds):
    return f"Tu as mis {seconds} secondes pour faire tout juste!"


def attempts_text(attempts):
    return f"Et il t'a fallu {attempts} essais!"


def conversion_report(text):
    """What the error box says of a text that is no whole number."""
    return f"'{text}' n'est pas une valeur entière correcte."


# The window, frame included, and the room its controls cover in the client area.
DESIGN_SIZE = (451, 778)
CONTENT_SIZE = (433, 737)

CREAM = (255, 251, 240)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREEN = (0, 128, 0)
RED = (255, 0, 0)
BLUE = (0, 0, 255)
# The open door of the quit button's glyph.
DOOR = (0x1E, 0x2A, 0x44)

# Rectangles (left, top, width, height) in the client area.
HEADING = (96, 8, 243, 22)
INSTRUCTION_LINE = (16, 48, 357, 18)
EDIT1 = (384, 40, 49, 30)
BUTTON1 = (72, 72, 177, 41)
# The part of « Vérifier » that the time line does not cover when it shows.
BUTTON2_TOP = (64, 608, 177, 7)
BUTTON3 = (64, 696, 177, 41)
QUIT = (336, 696, 97, 41)
SCORE = (12, 80, 421, 27)
TIME_LINE = (12, 615, 421, 27)
# The part of the time line that « Vérifier » does not cover, where its text starts.
TIME_LINE_START = (12, 615, 52, 27)
ATTEMPTS_LINE = (12, 656, 421, 27)
ROWS = range(1, 13)


def question(row):
    return (12, 128 + 40 * (row - 1), 75, 27)


def answer_field(row):
    return (104, 123 + 40 * (row - 1), 49, 30)


def verdict(row):
    return (164, 128 + 40 * (row - 1), 221, 27)
