// The exchange tables written out a second time, by hand and apart from the
// stream, so the tests can check the stream and the walk against an
// independent copy.
#pragma once

#include <string_view>
#include <vector>

namespace zonedial::testing {

// One prefix list: a city and the numbers that belong to it. The stream's own end marks, -1 for
// the first list to -26 for the last, are left out here.
struct PrefixListFixture {
  // Tests look this up among LocalAreaFixture::names by plain string equality, so the two
  // spellings must agree to the letter, or every prefix of the city would be expected as not
  // local.
  std::string_view city;
  // Kept in stream order, because the localPrefixes test compares whole vectors. A number from 100
  // up may stand in one list only: the walk stops at the first match, and the tests expect the
  // city of the row that holds it.
  std::vector<int> prefixes;
};

// One home code's local area. Tests take a prefix as local when the city of its PrefixListFixture
// row is among these names.
struct LocalAreaFixture {
  std::string_view homeCode;  // empty for list 14's fall-through
  // Searched with std::find, so the order within a row does not affect the tests. Some names, such
  // as "Alamitos" and "Norwalk", have no row in prefixTable and so never make a prefix local.
  std::vector<std::string_view> names;
  // The text that closes the list: "dog" for A and "cat" for the other thirteen rows. Neither is a
  // city's name, so reaching it means the city is absent.
  std::string_view sentinel;
};

// The 26 prefix lists in stream order. The order is part of the data: localPrefixes is compared
// with it position by position, and a number found in no list is expected to leave the walk at the
// last row's city, "Westminster".
inline const std::vector<PrefixListFixture>& prefixTable() {
  static const std::vector<PrefixListFixture> table = {
      {"Anaheim", {1,   237, 239, 254, 266, 268, 284, 286, 291, 294, 295, 297, 298, 324, 327,
                   344, 346, 490, 491, 502, 520, 533, 535, 561, 563, 575, 576, 630, 632, 635,
                   666, 758, 762, 764, 772, 774, 776, 778, 802, 804, 956, 991, 999}},
      {"Brea", {255, 256, 257, 529, 671, 990}},
      {"Buena Park", {228, 521, 522, 523, 562, 670, 739, 994}},
      {"Cypress", {220, 229, 236, 527, 761, 821, 826, 827, 828, 952, 995}},
      {"Fullerton", {441, 447, 449, 525, 526, 578, 680, 732, 738, 773, 870, 871, 879, 992}},
      {"Garden Grove", {530, 534, 537, 539, 636, 638, 663, 740, 741, 748, 750, 971}},
      {"Irvine", {222, 250, 251, 252, 253, 261, 262, 263, 451, 453, 474, 476, 509,
                  551, 552, 553, 559, 651, 660, 724, 725, 726, 727, 733, 752, 756,
                  757, 786, 833, 851, 852, 854, 856, 857, 863, 932, 955, 975}},
      {"Newport Beach",
       {548, 574, 631, 640, 642, 644, 645, 646, 650, 673, 675, 720, 721, 722, 723, 729, 759, 760}},
      {"Orange", {281, 282, 283, 288, 289, 385, 456, 516, 532, 538, 633, 634, 637,
                  639, 704, 744, 771, 921, 935, 937, 938, 939, 974, 978, 997, 998}},
      {"Placentia", {524, 528, 572, 577, 579, 961, 993, 996}},
      {"Santa Ana",
       {241, 258, 259, 265, 285, 418, 432, 433, 434, 435, 436, 437, 438, 479, 513, 531, 540, 541,
        542, 543, 544, 545, 546, 547, 549, 550, 554, 556, 557, 558, 564, 565, 566, 567, 568, 569,
        571, 573, 641, 647, 648, 662, 664, 665, 667, 668, 669, 691, 730, 731, 751, 754, 755, 775,
        832, 834, 835, 836, 838, 839, 850, 953, 954, 957, 966, 967, 972, 973, 977, 979}},
      {"Silverado", {649}},
      {"Trabuco", {459, 589, 858}},
      {"Yorba Linda", {692, 693, 701, 777, 779, 970}},
      {"Capistrano Valley",
       {240, 248, 249, 347, 361, 363, 364, 365, 366, 368, 489, 492, 493, 495, 496, 498, 661}},
      {"Chino", {393, 464, 465, 590, 591, 597, 627, 628}},
      {"Corona", {272, 273, 278, 279, 371, 734, 735, 736, 737}},
      {"Diamond Bar", {396, 468, 594, 595, 598, 860, 861, 869}},
      {"Huntington Beach",
       {374, 375, 377, 378, 536, 840, 841, 842, 843, 846, 847, 848, 960, 962, 963, 964, 965, 968,
        969}},
      {"Laguna Beach", {376, 494, 497, 499}},
      {"Ontario",
       {309, 390, 391, 395, 460, 461, 467, 604, 605, 923, 930, 933, 947, 983, 984, 986, 988}},
      {"Pomona", {397, 469, 620, 622, 623, 629, 865, 868}},
      {"Rancho Viejo", {728}},
      {"Saddleback Valley", {348, 362, 367, 380, 454, 455, 457, 458, 472, 581, 582, 583, 586,
                             587, 588, 643, 707, 768, 770, 830, 831, 837, 855, 859, 951}},
      {"Temescal Canyon", {277}},
      {"Westminster", {372, 373, 379, 890, 891, 892, 893, 894, 895, 896, 897, 898, 934}},
  };
  return table;
}

// The local areas in stream order, thirteen with a code and then the one for all other codes. That
// last row has to stay last, since localAreaFor takes it with back(). The rows for "T" and for the
// fall-through name the same seven cities.
inline const std::vector<LocalAreaFixture>& localAreaTable() {
  static const std::vector<LocalAreaFixture> table = {
      {"A",
       {"Anaheim", "Brea", "Buena Park", "Cypress", "Fullerton", "Garden Grove", "Orange",
        "Placentia", "Santa Ana", "Westminster", "Yorba Linda", "Alamitos", "Huntington Beach",
        "Irvine", "La Habra", "Norwalk"},
       "dog"},
      {"B",
       {"Anaheim", "Brea", "Buena Park", "Diamond Bar", "Fullerton", "La Habra", "La Puente",
        "Placentia", "Yorba Linda", "Covina", "Cypress", "Garden Grove", "Norwalk", "Orange",
        "Pico Rivera", "Whittier"},
       "cat"},
      {"BP",
       {"Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",
        "La Puente", "Placentia", "Cypress", "Garden Grove", "Downey", "Norwalk", "Orange",
        "Pico Rivera", "Westminster", "Whittier"},
       "cat"},
      {"C",
       {"Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",
        "Placentia", "Cypress", "Garden Grove", "Downey", "Huntington Beach", "Long Beach",
        "Norwalk", "Orange", "Westminster", "Whittier", "Santa Ana"},
       "cat"},
      {"F",
       {"Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",
        "Placentia", "Cypress", "Garden Grove", "Yorba Linda", "Norwalk", "La Puente", "Orange",
        "Whittier", "Diamond Bar", "Westminster", "Santa Ana"},
       "cat"},
      {"GG",
       {"Anaheim", "Alamitos", "Brea", "Buena Park", "Fullerton", "La Habra", "Lakewood",
        "Placentia", "Cypress", "Garden Grove", "Yorba Linda", "Huntington Beach", "Orange",
        "Westminster", "Santa Ana", "Irvine", "Newport Beach"},
       "cat"},
      {"I",
       {"Anaheim", "Laguna Beach", "Silverado", "Saddleback Valley", "Trabuco", "Garden Grove",
        "Orange", "Santa Ana", "Irvine", "Newport Beach"},
       "cat"},
      {"NB",
       {"Laguna Beach", "Saddleback Valley", "Garden Grove", "Huntington Beach", "Westminster",
        "Santa Ana", "Irvine", "Newport Beach"},
       "cat"},
      {"O",
       {"Anaheim", "Fullerton", "Orange", "Placentia", "Silverado", "Yorba Linda", "Garden Grove",
        "Westminster", "Brea", "Buena Park", "Cypress", "Santa Ana", "Irvine"},
       "cat"},
      {"P",
       {"Anaheim", "Fullerton", "Orange", "Placentia", "Yorba Linda", "Garden Grove", "Brea",
        "Buena Park", "Cypress", "Chino", "Diamond Bar", "La Habra", "La Puente", "Whittier"},
       "cat"},
      {"SA",
       {"Anaheim", "Fullerton", "Orange", "Huntington Beach", "Irvine", "Newport Beach",
        "Garden Grove", "Cypress", "Santa Ana", "Silverado", "Westminster"},
       "cat"},
      {"S",
       {"Orange", "Irvine", "Saddleback Valley", "Trabuco", "Corona", "Temescal Canyon",
        "Santa Ana", "Silverado", "Yorba Linda"},
       "cat"},
      {"T",
       {"Irvine", "Saddleback Valley", "Trabuco", "Temescal Canyon", "Silverado",
        "Capistrano Valley", "Rancho Viejo"},
       "cat"},
      {"",
       {"Irvine", "Saddleback Valley", "Trabuco", "Temescal Canyon", "Silverado",
        "Capistrano Valley", "Rancho Viejo"},
       "cat"},
  };
  return table;
}

// The local-area list a home code selects: its own, or the last for any other code.
inline const LocalAreaFixture& localAreaFor(std::string_view homeCode) {
  // Codes are compared exactly, case included: "SA" selects its own row, while "sa" runs through
  // the loop without a match. An empty code matches the last row here, the same row the fallback
  // gives.
  for (const auto& area : localAreaTable()) {
    if (area.homeCode == homeCode) return area;
  }
  // "YL" and "X" end here. back() needs a table that is not empty, which the fixed rows guarantee.
  return localAreaTable().back();
}

}  // namespace zonedial::testing
