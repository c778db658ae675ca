#include "attention/attentioncodes.h"

#include "common/codes/codes.h"

namespace vlk::attention {

const std::array<AttentionCode, kCodeCount> kAttentionCodes{{
    {"1PD", "1st PD Examination", "Reproduction Related"},
    {"2PD", "2nd PD or Post PD Heat Examination", "Reproduction Related"},
    {"3PD", "3rd PD Examination", "Reproduction Related"},
    {"FTR", "Fertility Recheck Examination", "Reproduction Related"},
    {"HOD", "Heat's Overdue", "Reproduction Related"},
    {"BOD", "Breeding's Overdue", "Reproduction Related"},
    {"NIL", "Not in Lamb Warnings", "Reproduction Related"},
    {"21D", "Due to Show Heat (21 Day Cycle)", "Reproduction Related"},
    {"42D", "Due to Show Heat (42 Day Cycle)", "Reproduction Related"},
    {"IRC", "Irregular Cycles or Missed Heats", "Reproduction Related"},
    {"D4B", "Due for Breeding", "Reproduction Related"},
    {"DTL", "Due to Lamb", "Lambing Related"},
    {"DTS", "Due to Steam Up", "Lambing Related"},
    {"FER", "Fertility Related", "Medical Related"},
    {"INO", "Inoculation Related", "Medical Related"},
    {"MNG", "Management Related", "Medical Related"},
    {"EDC", "Endocrine System Related", "Medical Related"},
    {"FUA", "Follow-Up Medical Activity", "Medical Related"},
    {"FUM", "Follow-Up Medical Treatment", "Medical Related"},
    {"MED", "Medical Examination", "Medical Related"},
    {"PPE", "Post Partum Examination", "Medical Related"},
    {"DTW", "Due to Wean", "Production Related"},
    {"MAS", "Animals with Mastitis", "Production Related"},
    {"MTW", "Meat Withdrawal", "Production Related"},
    {"PGV", "Production Group Variance", "Group Related"},
    {"FGV", "Feeding Group Variance", "Group Related"},
    {"BAR", "Barren Animals", "General"},
    {"COM", "Comment/Black Mark Animals", "General"},
    {"SEM", "Low Semen Stock", "General"},
}};

std::optional<int> optionOf(std::string_view code)
{
    for (std::size_t i = 0; i < kCodeCount; ++i) {
        if (kAttentionCodes[i].code == code) return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

CodeNumbers resolveAttentionCodes(DataContext& ctx)
{
    CodeNumbers numbers{};
    for (std::size_t i = 0; i < kCodeCount; ++i) {
        numbers[i] = common::GetIntSystemCodeData(ctx, "ATTC", "000", kAttentionCodes[i].code);
    }
    return numbers;
}

}  // namespace vlk::attention
