// tivan_demo: a tiny stand-growth model for the example workspace.
//
// It reads its job from standard input, one line each (CR LF or LF):
//   1. the full paths of its initialization files (".txt"), then
//   2. the names of the output files to write (relative to its working folder), then
//   3. the full paths of its intervention files, or "######" when there is none.
// Standard input stays open, so after the first intervention file it waits a moment for more.
//
// Initialization files hold blank-separated lines, either stand records
//   <plot> <species> <dbh cm> <trees per ha>
// or site parameters
//   growth <cm per year> | mortality <fraction per year> | start <year> | years <count>
// Intervention files hold "thin <year> <fraction>" lines (thinning from below).
//
// Output tables (white-space separated, a header line, then one row per line):
//   output 1: Year MeanDbh Trees BasalArea Volume                       (stand totals)
//   output 2: Year Plot$ Species$ SizeClass& Dbh Trees BasalArea        (per plot and species)
//   output 3 and later: Year Plot$ Dbh Trees BasalArea                  (per plot)
//   an output whose name ends in "_hist" (before ".txt"), at any place: the diameter histogram, trees per ha
//   in 4 cm classes per year, plot and species, each cohort spread around its mean diameter:
//   Year Plot$ Species& 0@4 4@8 ... 44@48 Histogram=DBH Units=Trees/ha
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cohort {
    std::string plot;
    std::string species;
    double dbh = 0;
    double trees = 0;
};

struct Site {
    double growth = 0.40;
    double mortality = 0.010;
    int start = 2025;
    int years = 30;
};

struct Thinning {
    int year;
    double fraction;
};

// Waits up to `ms` for a line on standard input; false at the end of input or on time-out.
bool readLine(std::string& line, int ms)
{
    line.clear();
    for (;;) {
        struct pollfd pfd = {0, POLLIN, 0};
        if (poll(&pfd, 1, ms) <= 0)
            return false;
        char c;
        if (read(0, &c, 1) != 1)
            return !line.empty();
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line.push_back(c);
    }
}

bool isAbsolute(const std::string& p)
{
    return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() > 2 && p[1] == ':');
}

double speciesFactor(const std::string& species)
{
    static const std::map<std::string, double> f = {{"SAB", 1.0}, {"EPN", 0.7}, {"BOP", 1.2}, {"PIG", 1.1}};
    auto it = f.find(species);
    return it == f.end() ? 1.0 : it->second;
}

double basalArea(double dbh, double trees) { return trees * M_PI * (dbh / 200.0) * (dbh / 200.0); }

constexpr int HistClasses = 12;
constexpr double HistWidth = 4.0;

std::string histogramHeader()
{
    std::string h = "Year Plot$ Species&";
    for (int c = 0; c < HistClasses; ++c)
        h += " " + std::to_string(int(c * HistWidth)) + "@" + std::to_string(int((c + 1) * HistWidth));
    return h + " Histogram=DBH Units=Trees/ha";
}

// The share of a cohort's trees in [lower, upper): a normal spread of sd 15% of its diameter.
double share(double dbh, double lower, double upper)
{
    const double sd = std::max(0.15 * dbh, 0.5);
    const auto cdf = [&](double x) { return 0.5 * std::erfc(-(x - dbh) / (sd * std::sqrt(2.0))); };
    return cdf(upper) - cdf(lower);
}

bool readInitialization(const std::string& path, std::vector<Cohort>& cohorts, Site& site)
{
    std::ifstream in(path);
    if (!in)
        return false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.size() == 2) {
            const double v = std::atof(f[1].c_str());
            if (f[0] == "growth")
                site.growth = v;
            else if (f[0] == "mortality")
                site.mortality = v;
            else if (f[0] == "start")
                site.start = static_cast<int>(v);
            else if (f[0] == "years")
                site.years = static_cast<int>(v);
        } else if (f.size() >= 4) {
            cohorts.push_back({f[0], f[1], std::atof(f[2].c_str()), std::atof(f[3].c_str())});
        }
    }
    return true;
}

bool readInterventions(const std::string& path, std::vector<Thinning>& thinnings)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string word;
    int year;
    double fraction;
    while (in >> word >> year >> fraction)
        if (word == "thin")
            thinnings.push_back({year, fraction});
    return true;
}


// The SVS files beside the output tables: the plots-information file (identifier, plot number,
// last year, year step) and the tree DBH file, one tree of a 400 m2 plot per line and printed
// year. Trees are laid out from a fixed seed, so a tree keeps its place from year to year.
constexpr int TreeYearStep = 5;
constexpr double PlotArea = 400.0;

std::string stemOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The name as given ("base_hist.txt"), its extension left out.
bool isHistogram(const std::string& name)
{
    const std::string stem = stemOf(name);
    return stem.size() >= 5 && stem.compare(stem.size() - 5, 5, "_hist") == 0;
}

int speciesNumber(const std::string& species)
{
    static const std::map<std::string, int> n = {{"SAB", 1}, {"EPN", 2}, {"BOP", 3}, {"PIG", 4}};
    auto it = n.find(species);
    return it == n.end() ? 9 : it->second;
}

double unitRandom(unsigned& state)
{
    state = state * 1103515245u + 12345u;
    return double((state >> 8) & 0xFFFF) / 65536.0;
}

void writeTreeYear(std::ofstream& out, int year, const std::vector<Cohort>& cohorts)
{
    char row[400];
    int cohortIndex = 0;
    std::map<std::string, int> nextId;
    for (const Cohort& c : cohorts) {
        ++cohortIndex;
        const int count = static_cast<int>(c.trees * PlotArea / 10000.0 + 0.5);
        const double height = 1.3 + 24.0 * (1.0 - std::exp(-0.045 * c.dbh));
        const double crownRatio = 0.35 + 0.3 * speciesFactor(c.species) / 1.2;
        const double crownRadius = 0.6 + 0.08 * c.dbh;
        unsigned seed = 7919u * unsigned(cohortIndex);
        for (int k = 0; k < count; ++k) {
            const double x = 20.0 * unitRandom(seed);
            const double y = 20.0 * unitRandom(seed);
            const int id = ++nextId[c.plot];
            std::snprintf(row, sizeof row, "%d %s 1 %.0f %d %d %.2s %.2f %.2f %.2f %.2f %.2f %.3f %.2f %.2f %.2f\n", year,
                          c.plot.c_str(), PlotArea, id, speciesNumber(c.species), c.species.c_str(), c.dbh, height,
                          height * (1.0 - crownRatio), height * crownRatio, 2.0 * crownRadius, crownRatio, crownRadius, x, y);
            out << row;
        }
    }
}
} // namespace

int main()
{
    std::cout << "TIVAN demo model 1.0" << std::endl;

    std::vector<std::string> inits, outputs, interventions;
    std::string line;
    enum { Init, Output, Inter } phase = Init;
    while (readLine(line, phase == Inter ? 500 : 60000)) {
        if (line == "######")
            break;
        if (phase == Init && !isAbsolute(line))
            phase = Output;
        else if (phase == Output && isAbsolute(line))
            phase = Inter;
        (phase == Init ? inits : phase == Output ? outputs : interventions).push_back(line);
    }

    Site site;
    std::vector<Cohort> cohorts;
    for (const std::string& p : inits) {
        std::cout << "Initialization file: " << p << std::endl;
        if (!readInitialization(p, cohorts, site)) {
            std::cerr << "Error: cannot read " << p << std::endl;
            return 1;
        }
    }
    std::vector<Thinning> thinnings;
    for (const std::string& p : interventions) {
        std::cout << "Intervention file: " << p << std::endl;
        if (!readInterventions(p, thinnings)) {
            std::cerr << "Error: cannot read " << p << std::endl;
            return 1;
        }
    }
    if (interventions.empty())
        std::cout << "No intervention" << std::endl;
    if (cohorts.empty())
        std::cerr << "Warning: no stand record, nothing to grow" << std::endl;

    std::vector<std::ofstream> files;
    for (const std::string& name : outputs) {
        std::cout << "Output file: " << name << std::endl;
        files.emplace_back(name);
        if (!files.back()) {
            std::cerr << "Error: cannot write " << name << std::endl;
            return 1;
        }
    }
    const char* headers[] = {"Year MeanDbh Trees BasalArea Volume", "Year Plot$ Species$ SizeClass& Dbh Trees BasalArea",
                             "Year Plot$ Dbh Trees BasalArea"};
    // The tables by place, not counting histograms.
    std::vector<int> kinds;
    for (size_t k = 0, place = 0; k < files.size(); ++k) {
        const int kind = isHistogram(outputs[k]) ? -1 : int(std::min<size_t>(place++, 2));
        kinds.push_back(kind);
        files[k] << (kind < 0 ? histogramHeader() : headers[kind]) << "\n";
    }

    std::ofstream plotsInfo, treeDbh;
    if (!outputs.empty()) {
        const std::string stem = stemOf(outputs.front());
        plotsInfo.open(stem + "_plotsinfo.txt");
        treeDbh.open(stem + "_treedbh.txt");
        if (!plotsInfo || !treeDbh) {
            std::cerr << "Error: cannot write the SVS files of " << stem << std::endl;
            return 1;
        }
        std::map<std::string, bool> listed;
        for (const Cohort& c : cohorts)
            if (!listed[c.plot]) {
                listed[c.plot] = true;
                plotsInfo << c.plot << " 1 " << site.years << " " << TreeYearStep << "\n";
            }
        treeDbh << "Year Plot_ID Plot PlotArea TreeID Species SpecCode DBH Height CrownBase CrownLength CrownWidth "
                   "CrRatio CrRadius X_Pos Y_Pos\n";
    }

    char row[256];
    for (int y = 0; y <= site.years; ++y) {
        const int year = site.start + y;
        if (y > 0) {
            for (Cohort& c : cohorts) {
                c.dbh += site.growth * speciesFactor(c.species) * 30.0 / (30.0 + c.dbh);
                c.trees *= 1.0 - site.mortality * (1.0 + 200.0 / (c.trees + 200.0));
            }
            for (const Thinning& t : thinnings)
                if (t.year == year) {
                    std::cout << "Thinning " << t.fraction * 100 << "% in " << year << std::endl;
                    for (Cohort& c : cohorts) {
                        c.trees *= 1.0 - t.fraction;
                        c.dbh *= 1.0 + 0.15 * t.fraction;
                    }
                }
        }
        double trees = 0, ba = 0, dbhSum = 0;
        std::map<std::string, std::vector<const Cohort*>> byPlot;
        for (const Cohort& c : cohorts) {
            trees += c.trees;
            ba += basalArea(c.dbh, c.trees);
            dbhSum += c.dbh * c.trees;
            byPlot[c.plot].push_back(&c);
        }
        for (size_t k = 0; k < files.size(); ++k) {
            if (kinds[k] == 0) {
                std::snprintf(row, sizeof row, "%d %.2f %.1f %.3f %.2f\n", year, trees > 0 ? dbhSum / trees : 0.0, trees,
                              ba, ba * 7.5);
                files[k] << row;
            } else if (kinds[k] == 1) {
                for (const Cohort& c : cohorts) {
                    std::snprintf(row, sizeof row, "%d %s %s %s %.2f %.1f %.3f\n", year, c.plot.c_str(),
                                  c.species.c_str(), c.dbh < 20.0 ? "Small" : "Large", c.dbh, c.trees,
                                  basalArea(c.dbh, c.trees));
                    files[k] << row;
                }
            } else if (kinds[k] < 0) {
                for (const Cohort& c : cohorts) {
                    files[k] << year << ' ' << c.plot << ' ' << c.species;
                    for (int h = 0; h < HistClasses; ++h) {
                        std::snprintf(row, sizeof row, " %.1f", c.trees * share(c.dbh, h * HistWidth, (h + 1) * HistWidth));
                        files[k] << row;
                    }
                    files[k] << '\n';
                }
            }
        }
        for (size_t k = 0; k < files.size(); ++k) {
            if (kinds[k] != 2)
                continue;
            for (const auto& [plot, list] : byPlot) {
                double t = 0, b = 0, d = 0;
                for (const Cohort* c : list) {
                    t += c->trees;
                    b += basalArea(c->dbh, c->trees);
                    d += c->dbh * c->trees;
                }
                std::snprintf(row, sizeof row, "%d %s %.2f %.1f %.3f\n", year, plot.c_str(), t > 0 ? d / t : 0.0, t, b);
                files[k] << row;
            }
        }
        if (treeDbh.is_open() && y % TreeYearStep == 0)
            writeTreeYear(treeDbh, y, cohorts);
        if (y % 10 == 0)
            std::cout << "Year " << year << ": " << trees << " trees/ha, basal area " << ba << " m2/ha" << std::endl;
    }
    files.push_back(std::move(plotsInfo));
    files.push_back(std::move(treeDbh));
    for (std::ofstream& f : files) {
        if (!f.is_open())
            continue;
        f.close();
        if (!f) {
            std::cerr << "Error: an output file could not be written" << std::endl;
            return 1;
        }
    }
    std::cout << "Simulation finished: " << site.years << " years" << std::endl;
    return 0;
}
