/*
 * Holds the exchange data as text records and hands out views of it: directoryStream gives the
 * records in order and prefixListCity names the city of a prefix list. Position links the two,
 * since list k ends with -k in the records and has its name at index k - 1 in the city table.
 * Records are only carriers: a list may run over several of them, as list 7 does over three, and a
 * comma at a record's end adds an empty item before the next record's own, so 760 and -8 have two
 * empty items between them.
 */
#include "directory/directory_stream.h"

#include <array>

namespace zonedial {

namespace {

// Stream order matters: the lookup reads the prefix lists as numbers and the
// rest as texts in one forward pass, so rows may only be split where they are.
constexpr std::array<std::string_view, 83> kRecords = {
    // Prefix lists 1 to 26.
    " , 1, 237, 239, 254, 266, 268, 284, 286, 291, 294, 295, 297, 298, 324, 327, 344, 346, 490, "
    "491",
    " , 502, 520, 533, 535, 561, 563, 575, 576, 630, 632, 635, 666, 758, 762, 764, 772, 774, 776, "
    "778,",
    " , 802, 804, 956, 991, 999, -1",
    " , 255, 256, 257, 529, 671, 990, -2",
    " , 228, 521, 522, 523, 562, 670, 739, 994, -3",
    " , 220, 229, 236, 527, 761, 821, 826, 827, 828, 952, 995, -4",
    " , 441, 447, 449, 525, 526, 578, 680, 732, 738, 773, 870, 871, 879, 992, -5",
    " , 530, 534, 537, 539, 636, 638, 663, 740, 741, 748, 750, 971, -6",
    " , 222, 250, 251, 252, 253, 261, 262, 263, 451, 453, 474, 476, 509, 551, 552, 553, 559, 651,",
    " , 660, 724, 725, 726, 727, 733, 752, 756, 757, 786, 833, 851, 852, 854, 856, 857, 863, 932,",
    " , 955, 975, -7",
    " , 548, 574, 631, 640, 642, 644, 645, 646, 650, 673, 675, 720, 721, 722, 723, 729, 759, 760,",
    " , -8",
    " , 281, 282, 283, 288, 289, 385, 456, 516, 532, 538, 633, 634, 637, 639, 704, 744, 771, 921,",
    " , 935, 937, 938, 939, 974, 978, 997, 998, -9",
    " , 524, 528, 572, 577, 579, 961, 993, 996, -10",
    " , 241, 258, 259, 265, 285, 418, 432, 433, 434, 435, 436, 437, 438, 479, 513, 531, 540, 541,",
    " , 542, 543, 544, 545, 546, 547, 549, 550, 554, 556, 557, 558, 564, 565, 566, 567, 568, 569,",
    " , 571, 573, 641, 647, 648, 662, 664, 665, 667, 668, 669, 691, 730, 731, 751, 754, 755, 775,",
    " , 832, 834, 835, 836, 838, 839, 850, 953, 954, 957, 966, 967, 972, 973, 977, 979, -11",
    " , 649, -12",
    " , 459, 589, 858, -13",
    " , 692, 693, 701, 777, 779, 970, -14",
    " , 240, 248, 249, 347, 361, 363, 364, 365, 366, 368, 489, 492, 493, 495, 496, 498, 661, -15",
    " , 393, 464, 465, 590, 591, 597, 627, 628, -16",
    " , 272, 273, 278, 279, 371, 734, 735, 736, 737, -17",
    " , 396, 468, 594, 595, 598, 860, 861, 869, -18",
    " , 374, 375, 377, 378, 536, 840, 841, 842, 843, 846, 847, 848, 960, 962, 963, 964, 965, 968, "
    "969, -19",
    " , 376, 494, 497, 499, -20",
    " , 309, 390, 391, 395, 460, 461, 467, 604, 605, 923, 930, 933, 947, 983, 984, 986, 988, -21",
    " , 397, 469, 620, 622, 623, 629, 865, 868, -22",
    " , 728, -23",
    " , 348, 362, 367, 380, 454, 455, 457, 458, 472, 581, 582, 583, 586, 587, 588, 643, 707, 768,",
    " , 770, 830, 831, 837, 855, 859, 951, -24",
    " , 277, -25",
    " , 372, 373, 379, 890, 891, 892, 893, 894, 895, 896, 897, 898, 934, -26",
    // Local-area list 1 ("A").
    R"( , "Anaheim", "Brea", "Buena Park", "Cypress", "Fullerton", "Garden Grove", "Orange",)",
    R"( , "Placentia", "Santa Ana", "Westminster", "Yorba Linda", "Alamitos",)",
    R"( , "Huntington Beach", "Irvine", "La Habra", "Norwalk", "dog")",
    // 2 ("B").
    R"( , "Anaheim", "Brea", "Buena Park", "Diamond Bar", "Fullerton", "La Habra",)",
    R"( , "La Puente", "Placentia", "Yorba Linda", "Covina", "Cypress", "Garden Grove",)",
    R"( , "Norwalk", "Orange", "Pico Rivera", "Whittier", "cat")",
    // 3 ("BP").
    R"( , "Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",)",
    R"( , "La Puente", "Placentia", "Cypress", "Garden Grove", "Downey")",
    R"( , "Norwalk", "Orange", "Pico Rivera", "Westminster", "Whittier", "cat")",
    // 4 ("C").
    R"( , "Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",)",
    R"( , "Placentia", "Cypress", "Garden Grove", "Downey", "Huntington Beach", "Long Beach")",
    R"( , "Norwalk", "Orange", "Westminster", "Whittier", "Santa Ana", "cat")",
    // 5 ("F").
    R"( , "Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",)",
    R"( , "Placentia", "Cypress", "Garden Grove", "Yorba Linda", "Norwalk", "La Puente",)",
    R"( , "Orange", "Whittier", "Diamond Bar", "Westminster", "Santa Ana", "cat")",
    // 6 ("GG").
    R"( , "Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",)",
    R"( , "Placentia", "Cypress", "Garden Grove", "Yorba Linda", "Huntington Beach",)",
    R"( , "Orange", "Westminster", "Santa Ana", "Irvine", "Newport Beach",)",
    R"( , "cat")",
    // 7 ("I").
    R"( , "Anaheim", "Laguna Beach", "Silverado", "Saddleback Valley", "Trabuco",)",
    R"( , "Garden Grove",)",
    R"( , "Orange", "Santa Ana", "Irvine", "Newport Beach",)",
    R"( , "cat")",
    // 8 ("NB").
    R"( , "Laguna Beach", "Saddleback Valley",)",
    R"( , "Garden Grove", "Huntington Beach", "Westminster",)",
    R"( , "Santa Ana", "Irvine", "Newport Beach",)",
    R"( , "cat")",
    // 9 ("O").
    R"( , "Anaheim", "Fullerton", "Orange", "Placentia", "Silverado", "Yorba Linda",)",
    R"( , "Garden Grove", "Westminster", "Brea", "Buena Park", "Cypress",)",
    R"( , "Santa Ana", "Irvine",)",
    R"( , "cat")",
    // 10 ("P").
    R"( , "Anaheim", "Fullerton", "Orange", "Placentia", "Yorba Linda",)",
    R"( , "Garden Grove", "Brea", "Buena Park", "Cypress",)",
    R"( , "Chino", "Diamond Bar", "La Habra", "La Puente", "Whittier",)",
    R"( , "cat")",
    // 11 ("SA").
    R"( , "Anaheim", "Fullerton", "Orange", "Huntington Beach", "Irvine", "Newport Beach",)",
    R"( , "Garden Grove", "Cypress", "Santa Ana", "Silverado", "Westminster",)",
    R"( , "cat")",
    // 12 ("S").
    R"( , "Orange", "Irvine", "Saddleback Valley", "Trabuco", "Corona", "Temescal Canyon",)",
    R"( , "Santa Ana", "Silverado", "Yorba Linda",)",
    R"( , "cat")",
    // 13 ("T").
    R"( , "Irvine", "Saddleback Valley", "Trabuco", "Temescal Canyon",)",
    R"( , "Silverado", "Capistrano Valley", "Rancho Viejo",)",
    R"( , "cat")",
    // 14 ("YL" and every other home code).
    R"( , "Irvine", "Saddleback Valley", "Trabuco", "Temescal Canyon",)",
    R"( , "Silverado", "Capistrano Valley", "Rancho Viejo",)",
    R"( , "cat")",
};

// Entry k - 1 belongs to the list closed by -k: list 12, which holds only 649, is Silverado. The
// order is part of the data. It is alphabetical from 1 to 14 and starts again with Capistrano
// Valley at 15, so sorting the whole table would give lists the wrong city. The array size makes a
// 27th name an error at compile time, but a missing one would only leave an empty name at the end.
constexpr std::array<std::string_view, kPrefixLists> kCities = {
    "Anaheim",
    "Brea",
    "Buena Park",
    "Cypress",
    "Fullerton",
    "Garden Grove",
    "Irvine",
    "Newport Beach",
    "Orange",
    "Placentia",
    "Santa Ana",
    "Silverado",
    "Trabuco",
    "Yorba Linda",
    "Capistrano Valley",
    "Chino",
    "Corona",
    "Diamond Bar",
    "Huntington Beach",
    "Laguna Beach",
    "Ontario",
    "Pomona",
    "Rancho Viejo",
    "Saddleback Valley",
    "Temescal Canyon",
    "Westminster",
};

}  // namespace

// The span refers to the constant array itself, which lives as long as the program, so callers may
// keep it and the texts in it. The first 36 records are the prefix part and the other 47 the
// local-area part. The change falls on a record boundary, which lets a reader go from numbers to
// texts once it has read -26. Adding or splitting a record means changing the 83 in the array's
// type, and the new record's leading comma brings one more empty item.
std::span<const std::string_view> directoryStream() {
  return kRecords;
}

// The index is list - 1, so 5 gives Fullerton and 26 gives Westminster. For 0 the subtraction
// gives -1, which the cast turns into a huge index, and 27 gives index 26, one past the last; at
// throws std::out_of_range for both. The view points to a string literal, so it stays valid after
// the call.
std::string_view prefixListCity(int list) {
  return kCities.at(static_cast<std::size_t>(list - 1));
}

}  // namespace zonedial
