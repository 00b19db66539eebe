"""Tables of meanings from which the knowledge file is composed.

Every phrase here is written to slot into the sentence patterns of generate_full.py; the pattern
names the grammatical role it expects (a noun phrase, an adverb phrase, a verb phrase that follows
"he" or "she"). Pronouns and names are the report's own macros, filled when the report is written.
"""

# Planets and the ascendant in the order of their two-letter codes.
# name: as it stands inside a sentence; func: what it governs in a person, as a noun phrase;
# adds: what it brings into a love bond (one sentence); occupant: what it lends to a house;
# theme: what the person meets through it; love_note: closing sentence on it in a house of love.
PLANETS = [
    dict(code="SU", name="the Sun",
         func="[HIS/HER] will and sense of self",
         adds="The Sun adds warmth, pride and a wish to be admired by the one [HE/SHE] loves.",
         occupant="vitality and the wish to be seen",
         theme="[HIS/HER] own sense of purpose",
         love_note="A partner who recognises this earns [HIS/HER] lasting warmth."),
    dict(code="MO", name="the Moon",
         func="[HIS/HER] feelings and instinctive needs",
         adds="The Moon adds tenderness, changing moods and a deep need to feel emotionally safe.",
         occupant="sensitivity, changing moods and a need for security",
         theme="[HIS/HER] deepest needs",
         love_note="Here [HE/SHE] needs tenderness and a partner who is emotionally present."),
    dict(code="ME", name="Mercury",
         func="[HIS/HER] mind and way of speaking",
         adds="Mercury adds a need for conversation and a partner who stimulates [HIS/HER] mind.",
         occupant="thought, talk and curiosity",
         theme="[HIS/HER] own way of thinking",
         love_note="Talking things through with a partner matters more here than grand gestures."),
    dict(code="VE", name="Venus",
         func="[HIS/HER] capacity for love and pleasure",
         adds="Venus adds affection, charm and a longing for harmony.",
         occupant="harmony, affection and pleasure",
         theme="love and beauty",
         love_note="Love comes easily here and is a source of real happiness."),
    dict(code="MA", name="Mars",
         func="[HIS/HER] drive and desire",
         adds="Mars adds passion, directness and, at times, a quick temper.",
         occupant="energy, drive and a readiness to fight",
         theme="[HIS/HER] own desires and ambitions",
         love_note="Desire runs strong here, and so can quarrels; honesty keeps them short."),
    dict(code="JU", name="Jupiter",
         func="[HIS/HER] optimism and faith",
         adds="Jupiter adds generosity, humour and the hope that love will widen [HIS/HER] world.",
         occupant="growth, optimism and opportunity",
         theme="luck and opportunity",
         love_note="Luck comes to [HIM/HER] through a partner here, and [HE/SHE] is generous in "
                   "return."),
    dict(code="SA", name="Saturn",
         func="[HIS/HER] sense of duty and of limits",
         adds="Saturn adds caution, a sense of duty and a loyalty that grows with time.",
         occupant="responsibility, caution and lessons that take time",
         theme="[HIS/HER] duties and limits",
         love_note="Trust comes slowly here, but it comes to stay."),
    dict(code="UR", name="Uranus",
         func="[HIS/HER] urge for freedom",
         adds="Uranus adds excitement, unpredictability and a need for freedom within the bond.",
         occupant="independence, surprises and original solutions",
         theme="the call to be free",
         love_note="Freedom inside the relationship is essential in this area."),
    dict(code="NE", name="Neptune",
         func="[HIS/HER] imagination and ideals",
         adds="Neptune adds romance, compassion and a tendency to idealise.",
         occupant="inspiration, sensitivity and at times confusion",
         theme="[HIS/HER] dreams",
         love_note="[HE/SHE_CAPITAL] idealises love here and must learn to see clearly."),
    dict(code="PL", name="Pluto",
         func="[HIS/HER] deepest urges",
         adds="Pluto adds intensity, at times jealousy, and a power to transform both partners.",
         occupant="intensity, power and deep renewal",
         theme="[HIS/HER] own power",
         love_note="Bonds formed here are intense and change [HIM/HER] deeply."),
]

ASCENDANT = dict(code="AS", name="the ascendant",
                 func="the way [HE/SHE] meets the world",
                 adds="Because the ascendant is involved, this is the first thing a partner "
                      "notices about [HIM/HER].")

# Signs Aries .. Pisces with their codes.
# adj: three adjectives; adv: adverb phrase ("acts ..."); gift, shadow, need: noun phrases;
# love: verb phrase after "he"/"she"; asc: verb phrase after the name; style: "with ..." phrase;
# high, low: the sign's archetype at its best and at its worst.
SIGNS = [
    dict(code="AR", name="Aries", adj="bold, direct and enterprising", adv="boldly and directly",
         gift="courage, initiative and the will to go first",
         shadow="impatience and a quick temper",
         need="challenge and the freedom to act",
         love="falls in love quickly, enjoys the chase and wants a partner with spirit enough "
              "to keep pace",
         asc="comes across as energetic, frank and ready for action",
         style="with a pioneering spirit",
         high="the Loyal Warrior", low="the angry competitor"),
    dict(code="TA", name="Taurus", adj="steady, patient and sensual", adv="slowly and surely",
         gift="patience, loyalty and a keen sense of what has lasting value",
         shadow="stubbornness and a reluctance to change",
         need="security, comfort and simple physical pleasures",
         love="loves slowly but deeply, shows affection through touch and care, and stays loyal "
              "once committed",
         asc="comes across as calm, reliable and pleasant to be near",
         style="with a steady, practical eye",
         high="the Voice of Reason", low="the stubborn stick-in-the-mud"),
    dict(code="GE", name="Gemini", adj="curious, quick and versatile",
         adv="quickly and with a light touch",
         gift="wit, adaptability and a talent for making connections",
         shadow="restlessness and scattered attention",
         need="variety, conversation and new ideas",
         love="needs a partner who is also a friend, someone to talk with, laugh with and never "
              "be bored by",
         asc="comes across as lively, talkative and youthful",
         style="with curiosity and a love of variety",
         high="the Communicator", low="the chattering child"),
    dict(code="CA", name="Cancer", adj="caring, sensitive and protective",
         adv="tenderly and with deep feeling",
         gift="nurturing warmth, intuition and a long memory for what matters",
         shadow="moodiness and a habit of withdrawing when hurt",
         need="emotional security and a place to belong",
         love="loves protectively, builds a home around the people [HE/SHE] cares for and needs "
              "to feel safe before opening up",
         asc="comes across as gentle, reserved and quietly attentive",
         style="with care and a protective instinct",
         high="the Tender-hearted Nurturer", low="the self-defensive Nervous Nellie"),
    dict(code="LE", name="Leo", adj="warm, proud and generous", adv="with zest and flair",
         gift="warmth, creativity and natural dignity",
         shadow="pride and a hunger for applause",
         need="recognition, appreciation and a stage of [HIS/HER] own",
         love="loves generously and dramatically, wants to adore and be adored, and is fiercely "
              "loyal",
         asc="comes across as confident, radiant and hard to overlook",
         style="with flair and a generous heart",
         high="the Big-Hearted Performer", low="the pushy egomaniac"),
    dict(code="VI", name="Virgo", adj="careful, modest and discerning",
         adv="carefully and with an eye for detail",
         gift="skill, diligence and a gift for improving things",
         shadow="worry and excessive self-criticism",
         need="useful work, order and the satisfaction of a job done well",
         love="shows love through practical help and attention to small things, and takes time "
              "to trust",
         asc="comes across as neat, thoughtful and quietly competent",
         style="with care, method and a wish to be useful",
         high="the Expert Helper", low="the heartless critic"),
    dict(code="LI", name="Libra", adj="gracious, fair-minded and sociable",
         adv="tactfully and with a feel for balance",
         gift="charm, diplomacy and a fine sense of beauty and fairness",
         shadow="indecision and a habit of pleasing others at [HIS/HER] own expense",
         need="harmony, partnership and graceful surroundings",
         love="is made for partnership, courts with charm and needs a relationship of equals",
         asc="comes across as courteous, graceful and easy to like",
         style="with grace and a wish for harmony",
         high="the Romantic", low="the artful dodger"),
    dict(code="SC", name="Scorpio", adj="intense, perceptive and determined",
         adv="with intensity and focus",
         gift="depth, resilience and a power to see through appearances",
         shadow="jealousy, secrecy and a wish to control",
         need="emotional honesty and deep, lasting bonds",
         love="loves with total commitment, wants to know and be known completely, and does not "
              "forgive betrayal easily",
         asc="comes across as composed, magnetic and somewhat private",
         style="with intensity and a search for what lies beneath the surface",
         high="the Passionate Psychoanalyst", low="the moody witch"),
    dict(code="SA", name="Sagittarius", adj="optimistic, frank and adventurous",
         adv="openly and with enthusiasm",
         gift="faith, humour and a broad view of life",
         shadow="restlessness and careless promises",
         need="freedom, meaning and distant places to explore",
         love="wants a partner who is also a companion on the road, someone to explore the world "
              "and its ideas with",
         asc="comes across as cheerful, outgoing and full of plans",
         style="with enthusiasm and a hunger for meaning",
         high="the Philosophical Gypsy", low="the flaky loudmouth"),
    dict(code="CP", name="Capricorn", adj="responsible, ambitious and self-disciplined",
         adv="seriously and with a sense of purpose",
         gift="endurance, good judgement and the patience to build",
         shadow="rigidity and a fear of showing weakness",
         need="respect, structure and goals worth working for",
         love="takes love seriously, shows it through loyalty and dependable support, and grows "
              "warmer with the years",
         asc="comes across as reserved, capable and older than [HIS/HER] years",
         style="with discipline and a long-term plan",
         high="the Judicious Elder", low="the control-freak"),
    dict(code="AQ", name="Aquarius", adj="independent, original and humane",
         adv="freely and unconventionally",
         gift="originality, friendship and a vision of how things could be better",
         shadow="detachment and a contrary streak",
         need="freedom, like-minded company and a cause to believe in",
         love="needs a partner who respects [HIS/HER] independence and is a true friend first",
         asc="comes across as friendly, unusual and a little detached",
         style="with an independent mind and an eye for what is new",
         high="the Free-spirited Genius", low="the rebellious child"),
    dict(code="PI", name="Pisces", adj="compassionate, imaginative and receptive",
         adv="gently and with great sensitivity",
         gift="compassion, imagination and a deep intuitive understanding",
         shadow="escapism and a difficulty in setting limits",
         need="inspiration, quiet and a sense of union with something greater",
         love="loves romantically and selflessly, is deeply moved by tenderness, and must learn "
              "not to idealise a partner",
         asc="comes across as soft-spoken, dreamy and sympathetic",
         style="with a dreamer's sensitivity",
         high="the Dreaming Mystic", low="the flaky dreamer"),
]

# Houses 1..12. area: noun phrase for its field of life; topic: its short name; rel: what it
# means in a relationship (noun phrase); occupied: what planets here show in (one sentence);
# ruler: the ascendant's ruler here (one sentence).
HOUSES = [
    dict(ordinal="first", area="self-expression, appearance and first impressions",
         topic="self and appearance",
         rel="how [HE/SHE] approaches others and what [HE/SHE] shows of [HIMSELF/HERSELF] first",
         occupied="As the first house is the house of the self, others see these qualities at "
                  "once in [HIS/HER] manner and bearing.",
         ruler="[HE/SHE_CAPITAL] is self-made and strongly [HIMSELF/HERSELF], guided above all "
               "by [HIS/HER] own initiative."),
    dict(ordinal="second", area="money, possessions and personal values",
         topic="money and values",
         rel="what [HE/SHE] values and how [HE/SHE] handles what a couple owns",
         occupied="They shape how [HE/SHE] earns and spends, and what [HE/SHE] counts as truly "
                  "[HIS/HER] own.",
         ruler="Security, earnings and personal values are the ground on which [HE/SHE] builds "
               "[HIS/HER] life."),
    dict(ordinal="third", area="communication, learning, siblings and everyday contacts",
         topic="communication and everyday contacts",
         rel="the way [HE/SHE] talks and listens to a partner",
         occupied="They show in [HIS/HER] speech and letters and in [HIS/HER] dealings with "
                  "brothers, sisters and neighbours.",
         ruler="Learning, speaking and moving about keep [HIM/HER] alive, and [HIS/HER] "
               "surroundings shape [HIM/HER] strongly."),
    dict(ordinal="fourth", area="home, family, roots and private life",
         topic="home and family",
         rel="the home [HE/SHE] wants to build and the family patterns [HE/SHE] brings with "
             "[HIM/HER]",
         occupied="They live most strongly at home and in [HIS/HER] bond with family and the "
                  "past.",
         ruler="Home and family are the centre of [HIS/HER] life, and [HE/SHE] draws strength "
               "from [HIS/HER] roots."),
    dict(ordinal="fifth", area="creativity, pleasure, romance and children",
         topic="romance, pleasure and children",
         rel="courtship, flirtation and the joy [HE/SHE] seeks in love",
         occupied="They come out in play, in romance, in creative work and in [HIS/HER] bond "
                  "with children.",
         ruler="[HE/SHE_CAPITAL] lives to create, to love and to enjoy, and needs an outlet for "
               "self-expression."),
    dict(ordinal="sixth", area="work, daily routine, service and health",
         topic="work and health",
         rel="the everyday care and practical help [HE/SHE] gives and expects",
         occupied="They show in the way [HE/SHE] works, serves others and looks after [HIS/HER] "
                  "health.",
         ruler="Useful work and daily duties give [HIS/HER] life its shape, and [HE/SHE] grows "
               "through service."),
    dict(ordinal="seventh", area="partnership, marriage and close one-to-one relationships",
         topic="partnership and marriage",
         rel="the partner [HE/SHE] is drawn to and what [HE/SHE] needs from marriage",
         occupied="They are met most often through partners, who may seem to carry these "
                  "qualities for [HIM/HER].",
         ruler="[HE/SHE_CAPITAL] finds [HIMSELF/HERSELF] through others, and partnership is "
               "central to [HIS/HER] path."),
    dict(ordinal="eighth", area="intimacy, shared resources, crisis and transformation",
         topic="intimacy and shared resources",
         rel="sexual intimacy, trust and the deep bonds that change [HIM/HER]",
         occupied="They work in the hidden depths of intimacy, shared money and the crises that "
                  "renew [HIM/HER].",
         ruler="[HIS/HER_CAPITAL] path leads through depth, intimacy and transformation; nothing "
               "about [HIM/HER] is superficial."),
    dict(ordinal="ninth", area="travel, higher learning, belief and the search for meaning",
         topic="belief, study and travel",
         rel="the beliefs and ideals [HE/SHE] hopes to share with a partner",
         occupied="They lead [HIM/HER] toward travel, study and a philosophy of [HIS/HER] own.",
         ruler="[HE/SHE_CAPITAL] is a seeker, drawn to far horizons, higher learning and "
               "questions of meaning."),
    dict(ordinal="tenth", area="career, reputation, ambition and public standing",
         topic="career and reputation",
         rel="the way [HIS/HER] ambitions and public life fit with a partnership",
         occupied="They are visible to the world through [HIS/HER] career and public "
                  "reputation.",
         ruler="Ambition and a public role matter greatly; [HE/SHE] wants to make a mark on the "
               "world."),
    dict(ordinal="eleventh", area="friends, groups, hopes and wishes for the future",
         topic="friendship and hopes for the future",
         rel="friendship within love and the future [HE/SHE] hopes to share",
         occupied="They show among friends and in the groups and causes to which [HE/SHE] gives "
                  "[HIMSELF/HERSELF].",
         ruler="Friends, groups and shared ideals carry [HIM/HER] forward, and [HE/SHE] thrives "
               "in company."),
    dict(ordinal="twelfth", area="the inner life, solitude, secrets and the unconscious",
         topic="solitude and the inner life",
         rel="hidden feelings, private fears and the sacrifices [HE/SHE] makes for love",
         occupied="They work quietly behind the scenes, in solitude, in dreams and in what "
                  "[HE/SHE] keeps to [HIMSELF/HERSELF].",
         ruler="Much of [HIS/HER] life is inward; [HE/SHE] needs solitude and may work for "
               "others behind the scenes."),
]

# What a conjunction of two of the eleven points means, one sentence per unordered pair,
# keyed by the two codes in table order.
CONJUNCTIONS = {
    ("SU", "MO"): "Head and heart pull in the same direction: [HE/SHE] knows what [HE/SHE] wants "
                  "and feels at one with it, which gives [HIM/HER] inner unity and "
                  "single-mindedness.",
    ("SU", "ME"): "[HE/SHE_CAPITAL] identifies strongly with [HIS/HER] ideas and speaks with "
                  "conviction, though [HE/SHE] may find it hard to see [HIS/HER] views from "
                  "outside.",
    ("SU", "VE"): "Charm, warmth and a love of beauty are central to [HIS/HER] character, and "
                  "[HE/SHE] wins affection easily.",
    ("SU", "MA"): "[HE/SHE_CAPITAL] has abundant energy, courage and drive, and needs physical "
                  "and competitive outlets to keep impatience at bay.",
    ("SU", "JU"): "Optimism and generosity come naturally; [HE/SHE] thinks big and often "
                  "attracts good fortune, though [HE/SHE] may overreach.",
    ("SU", "SA"): "[HE/SHE_CAPITAL] is serious, responsible and ambitious, often older in "
                  "outlook than [HIS/HER] years, and builds success through patient effort.",
    ("SU", "UR"): "[HE/SHE_CAPITAL] is strongly independent and original, needs freedom above "
                  "all and may surprise others with sudden changes of course.",
    ("SU", "NE"): "[HE/SHE_CAPITAL] is sensitive, imaginative and idealistic, with artistic or "
                  "spiritual gifts, but must guard against vagueness and self-deception.",
    ("SU", "PL"): "[HE/SHE_CAPITAL] has great willpower and intensity, goes through deep "
                  "personal transformations and can be formidable when challenged.",
    ("SU", "AS"): "[HIS/HER_CAPITAL] personality shines through openly; others see at once who "
                  "[HE/SHE] is, and [HE/SHE] has a natural presence.",
    ("MO", "ME"): "[HIS/HER_CAPITAL] thoughts are coloured by feeling; [HE/SHE] remembers well, "
                  "speaks about emotions easily and reads moods quickly.",
    ("MO", "VE"): "[HE/SHE_CAPITAL] is affectionate, gentle and sociable, with a deep need to "
                  "love and be loved and a gift for making others feel at home.",
    ("MO", "MA"): "Feelings run hot and fast; [HE/SHE] reacts quickly, fiercely protects those "
                  "[HE/SHE] loves and must learn to cool [HIS/HER] temper.",
    ("MO", "JU"): "[HE/SHE_CAPITAL] is warm-hearted, generous and emotionally buoyant, with a "
                  "protective, nurturing instinct toward others.",
    ("MO", "SA"): "Feelings are held in check; [HE/SHE] may have learned early to rely on "
                  "[HIMSELF/HERSELF] and takes time to let others close, but is deeply loyal.",
    ("MO", "UR"): "[HIS/HER_CAPITAL] emotions are changeable and [HE/SHE] needs emotional "
                  "freedom, meeting closeness with both excitement and a wish for space.",
    ("MO", "NE"): "[HE/SHE_CAPITAL] is highly impressionable and empathic, almost psychic in "
                  "[HIS/HER] sensitivity, and needs protection from the moods of others.",
    ("MO", "PL"): "[HIS/HER_CAPITAL] emotions are deep and intense; [HE/SHE] feels everything "
                  "strongly and forms bonds that are all or nothing.",
    ("MO", "AS"): "[HIS/HER_CAPITAL] feelings show on [HIS/HER] face; [HE/SHE] is responsive, "
                  "approachable and strongly affected by [HIS/HER] surroundings.",
    ("ME", "VE"): "[HE/SHE_CAPITAL] speaks and writes gracefully, has a gift for diplomacy and "
                  "enjoys art, music and pleasant conversation.",
    ("ME", "MA"): "[HIS/HER_CAPITAL] mind is sharp, quick and combative; [HE/SHE] enjoys debate, "
                  "decides fast and can be cutting when provoked.",
    ("ME", "JU"): "[HE/SHE_CAPITAL] thinks broadly and hopefully, learns with enthusiasm and "
                  "has a talent for teaching, though details may escape [HIM/HER].",
    ("ME", "SA"): "[HIS/HER_CAPITAL] thinking is careful, thorough and serious; [HE/SHE] "
                  "concentrates well and speaks with weight, though [HE/SHE] tends to worry.",
    ("ME", "UR"): "[HIS/HER_CAPITAL] mind is inventive, quick and unconventional, given to "
                  "flashes of insight and impatient with routine thinking.",
    ("ME", "NE"): "[HIS/HER_CAPITAL] mind is imaginative and intuitive, gifted for poetry, "
                  "music or images, but may drift from facts into fancy.",
    ("ME", "PL"): "[HIS/HER_CAPITAL] mind is penetrating and probing; [HE/SHE] wants to get to "
                  "the bottom of things, and [HIS/HER] words can carry great force.",
    ("ME", "AS"): "[HE/SHE_CAPITAL] comes across as alert and articulate; talking, asking and "
                  "explaining are central to the way [HE/SHE] meets people.",
    ("VE", "MA"): "Passion and affection are closely joined; [HE/SHE] is warm, sensual and "
                  "attractive, and love and desire are strong driving forces in [HIS/HER] life.",
    ("VE", "JU"): "[HE/SHE_CAPITAL] is generous, kind and pleasure-loving, popular with others "
                  "and fortunate in love, though prone to indulgence.",
    ("VE", "SA"): "[HE/SHE_CAPITAL] is reserved and faithful in love, takes relationships "
                  "seriously and may have to overcome shyness or a fear of rejection.",
    ("VE", "UR"): "[HE/SHE_CAPITAL] is drawn to the unusual in love, falls for people suddenly "
                  "and needs a relationship that leaves room for freedom.",
    ("VE", "NE"): "[HE/SHE_CAPITAL] is romantic, tender and artistic, seeking an ideal love, "
                  "and must take care not to mistake a dream for a person.",
    ("VE", "PL"): "Love is a passionate, consuming experience for [HIM/HER]; [HIS/HER] "
                  "attractions are intense and relationships tend to transform [HIM/HER].",
    ("VE", "AS"): "[HE/SHE_CAPITAL] is graceful and charming in manner, pleasing in appearance "
                  "and skilled at putting others at ease.",
    ("MA", "JU"): "[HE/SHE_CAPITAL] has enthusiasm and daring on a grand scale, takes risks "
                  "gladly and can achieve much, if [HE/SHE] avoids overconfidence.",
    ("MA", "SA"): "Energy meets restraint: [HE/SHE] can work with great stamina and discipline, "
                  "but frustration builds when [HIS/HER] efforts are blocked.",
    ("MA", "UR"): "[HE/SHE_CAPITAL] acts suddenly and independently, loves speed and novelty "
                  "and resists any attempt to be controlled.",
    ("MA", "NE"): "[HIS/HER_CAPITAL] drive is guided by ideals and inspiration; [HE/SHE] fights "
                  "best for a cause, though [HIS/HER] energy can come and go.",
    ("MA", "PL"): "[HE/SHE_CAPITAL] has tremendous willpower and stamina, does nothing by "
                  "halves and must learn to use this force wisely.",
    ("MA", "AS"): "[HE/SHE_CAPITAL] comes across as forceful, direct and energetic, meets "
                  "challenges head on and is quick to take the lead.",
    ("JU", "SA"): "[HE/SHE_CAPITAL] combines hope with realism and grows steadily through "
                  "patient effort and good judgement.",
    ("JU", "UR"): "[HE/SHE_CAPITAL] has luck with sudden opportunities, a love of freedom and "
                  "an open, progressive mind.",
    ("JU", "NE"): "[HE/SHE_CAPITAL] is idealistic, compassionate and spiritually inclined, with "
                  "a boundless faith that needs practical limits.",
    ("JU", "PL"): "[HE/SHE_CAPITAL] has a drive to achieve on a large scale and a talent for "
                  "renewal, and can wield real influence.",
    ("JU", "AS"): "[HE/SHE_CAPITAL] comes across as cheerful, generous and expansive, and "
                  "others feel uplifted in [HIS/HER] presence.",
    ("SA", "UR"): "Tradition and change meet in [HIM/HER]: [HE/SHE] can give new ideas a solid "
                  "form, though [HE/SHE] may feel torn between security and freedom.",
    ("SA", "NE"): "[HE/SHE_CAPITAL] can give dreams a practical shape, though at times [HE/SHE] "
                  "may feel that [HIS/HER] ideals are hard to realise.",
    ("SA", "PL"): "[HE/SHE_CAPITAL] has great endurance and seriousness of purpose, and can "
                  "survive hardship that would break others.",
    ("SA", "AS"): "[HE/SHE_CAPITAL] comes across as reserved, serious and self-controlled, and "
                  "earns respect sooner than quick popularity.",
    ("UR", "NE"): "This conjunction marks a generation's search for new ideals and gives "
                  "[HIM/HER] an intuitive openness to the new and the unseen.",
    ("UR", "PL"): "This conjunction marks a generation born into upheaval and gives [HIM/HER] a "
                  "radical urge to transform old structures.",
    ("UR", "AS"): "[HE/SHE_CAPITAL] comes across as unusual, independent and unpredictable, and "
                  "dislikes being put into any category.",
    ("NE", "PL"): "This conjunction spans a whole generation and lends [HIM/HER] a deep "
                  "sensitivity to the spiritual undercurrents of [HIS/HER] time.",
    ("NE", "AS"): "[HE/SHE_CAPITAL] comes across as gentle, elusive and sensitive, and others "
                  "often project their own hopes onto [HIM/HER].",
    ("PL", "AS"): "[HE/SHE_CAPITAL] comes across as intense, magnetic and private, with a "
                  "presence that others feel even when [HE/SHE] says little.",
}

# Between two charts: what each point stands for, and what its owner brings to an easy (hi) or a
# strained (low) contact, as a verb phrase after the owner's name.
SYNASTRY = {
    "SU": dict(func="identity and will",
               hi="brings warmth, confidence and a clear sense of direction",
               low="can seem proud, self-centred or domineering"),
    "MO": dict(func="feelings and needs",
               hi="offers care, sympathy and a feeling of being at home",
               low="is easily hurt and may answer with moods"),
    "ME": dict(func="mind and way of speaking",
               hi="brings ideas, understanding and easy conversation",
               low="may argue, criticise or talk past the point"),
    "VE": dict(func="affections and tastes",
               hi="offers affection, charm and a shared delight in life",
               low="may turn possessive, indulgent or too eager to please"),
    "MA": dict(func="desire and drive",
               hi="brings passion, initiative and the courage to act",
               low="may grow impatient, pushy or quick to quarrel"),
    "JU": dict(func="hopes and generosity",
               hi="offers encouragement, generosity and good humour",
               low="may promise too much, preach or exaggerate"),
    "SA": dict(func="sense of duty and caution",
               hi="brings loyalty, stability and a sense of commitment",
               low="may seem cold, critical or restrictive"),
    "UR": dict(func="need for freedom",
               hi="brings excitement, originality and room to grow",
               low="may seem erratic, detached or unwilling to commit"),
    "NE": dict(func="dreams and ideals",
               hi="offers compassion, romance and a sense of magic",
               low="may be evasive, confused or lost in illusions"),
    "PL": dict(func="deepest drives",
               hi="brings depth, intensity and a power to heal",
               low="may become jealous, controlling or obsessive"),
    "AS": dict(func="way of meeting the world",
               hi="meets the other openly and with instinctive sympathy",
               low="meets the other with instinctive guardedness"),
}
