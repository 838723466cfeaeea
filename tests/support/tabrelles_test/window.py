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


def prompt_text(table):
    return f"Donne les réponses aux questions sur le livret de {table}"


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
BUTTON2 = (64, 608, 177, 41)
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


# Each row's question label, answer field and verdict label by name, row 1 first. Rows 11 and 12
# were added after the others, hence their later numbers.
ROW_NAMES = (("Label2", "Edit2", "Label13"), ("Label3", "Edit3", "Label14"),
             ("Label4", "Edit4", "Label15"), ("Label5", "Edit5", "Label16"),
             ("Label6", "Edit6", "Label17"), ("Label7", "Edit7", "Label18"),
             ("Label8", "Edit8", "Label19"), ("Label9", "Edit9", "Label20"),
             ("Label10", "Edit10", "Label21"), ("Label11", "Edit11", "Label22"),
             ("Label26", "Edit12", "Label27"), ("Label28", "Edit13", "Label29"))
QUESTIONS = tuple(names[0] for names in ROW_NAMES)
ANSWERS = tuple(names[1] for names in ROW_NAMES)
VERDICTS = tuple(names[2] for names in ROW_NAMES)

# The tab stops in their order; hidden ones are skipped.
TAB_ORDER = ("Edit1", "Button1", *ANSWERS, "Button2", "Button3", "BitBtn1")

# Every control's rectangle by name. The heading and the instruction size themselves to their
# text, keeping their left and top.
DESIGN = {"Label1": HEADING, "Label12": INSTRUCTION_LINE, "Edit1": EDIT1, "Button1": BUTTON1,
          "Label23": SCORE, "Button2": BUTTON2, "Label24": TIME_LINE,
          "Label25": ATTEMPTS_LINE, "Button3": BUTTON3, "BitBtn1": QUIT,
          **{names[0]: question(row) for row, names in zip(ROWS, ROW_NAMES)},
          **{names[1]: answer_field(row) for row, names in zip(ROWS, ROW_NAMES)},
          **{names[2]: verdict(row) for row, names in zip(ROWS, ROW_NAMES)}}
SELF_SIZING = ("Label1", "Label12")
