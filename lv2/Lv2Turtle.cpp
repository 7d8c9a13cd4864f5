/*
 * Builds the bundle's Turtle text from the edition list. manifestTurtle names each plug-in with
 * the shared binary and its own file, and pluginTurtle describes one edition: the project, the
 * parameter groups, the stereo input and output groups, then every port. Port indices follow
 * Lv2Edition's layout, with control ports at their parameter's index and the four audio ports
 * after them. Texts go through turtleString and numbers through turtleNumber, so labels with
 * quotes or backslashes stay valid literals.
 */
#include "lv2/Lv2Turtle.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace lv2_adapter {

namespace {

// Only pluginTurtle uses these; the manifest declares the two prefixes it needs itself.
constexpr char kPrefixes[] =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";

constexpr char kGeneratedNote[] =
    "# Written by tovra-lv2-turtle from the plug-in's parameter tables at build\n"
    "# time; edit the tables, not this file.\n";

std::string uri(const char* text) { return std::string("<") + text + ">"; }

// A group's symbol from its label: "Reverb 1" gives "reverb_1".
std::string groupSymbol(const char* label) {
    std::string symbol;
    for (const char* c = label; *c; ++c) {
        // Only ASCII A to Z are lowered; every other byte, spaces and non-ASCII bytes included,
        // becomes an underscore.
        const char lower = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
        const bool keep = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
        symbol += keep ? lower : '_';
    }
    // A symbol may not be empty or start with a digit: "2 Taps" gives "2_taps" and then "_2_taps".
    if (symbol.empty() || (symbol[0] >= '0' && symbol[0] <= '9')) symbol.insert(0, "_");
    return symbol;
}

// The plug-in URI with the symbol as its fragment, so group URIs differ between editions.
std::string groupUri(const Lv2Edition& edition, const std::string& symbol) {
    return uri((std::string(edition.uri) + "#" + symbol).c_str());
}

}  // namespace

std::string turtleNumber(float value) {
    char text[32];
    // Nine significant digits read back as the same float: 0.1f prints as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string number = text;
    // "1" would be an integer, and lv2:default wants a decimal.
    if (number.find_first_of(".en") == std::string::npos) number += ".0";
    return number;
}

std::string turtleString(const char* text) {
    std::string quoted = "\"";
    for (const char* c = text; *c; ++c) {
        // Only quote, backslash and newline are escaped; every other byte passes through.
        switch (*c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            default: quoted += *c; break;
        }
    }
    return quoted + "\"";
}

std::string manifestTurtle() {
    std::string t = kGeneratedNote;
    t += "\n@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
         "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";
    // One entry per edition, in kLv2Editions order.
    for (const Lv2Edition& e : kLv2Editions) {
        t += "\n" + uri(e.uri) + "\n";
        t += "\ta lv2:Plugin ;\n";
        t += "\tlv2:binary " + uri(kBinaryName) + " ;\n";
        t += "\trdfs:seeAlso " + uri(e.ttlFile) + " .\n";
    }
    return t;
}

std::string pluginTurtle(const Lv2Edition& edition) {
    std::string t = kGeneratedNote;
    t += "\n";
    t += kPrefixes;

    t += "\n" + uri(kProjectUri) + "\n";
    t += "\ta doap:Project ;\n";
    t += "\tdoap:name \"Tovra\" ;\n";
    t += "\tdoap:maintainer [\n\t\ta foaf:Organization ;\n\t\tfoaf:name " +
         turtleString(edition_model::kVendor) + "\n\t] .\n";

    // The parameter groups, in table order, each once.
    std::vector<std::string> groupLabels;
    // Groups in order of first appearance, each once; an empty label means the parameter has no
    // group.
    for (std::uint32_t i = 0; i < edition.numParameters; ++i) {
        const char* label = edition.parameters[i].group;
        if (label[0] == '\0') continue;
        bool seen = false;
        for (const std::string& g : groupLabels) seen = seen || g == label;
        if (!seen) groupLabels.push_back(label);
    }
    for (const std::string& label : groupLabels) {
        const std::string symbol = groupSymbol(label.c_str());
        t += "\n" + groupUri(edition, symbol) + "\n";
        t += "\ta pg:Group ;\n";
        t += "\tlv2:symbol " + turtleString(symbol.c_str()) + " ;\n";
        t += "\tlv2:name " + turtleString(label.c_str()) + " .\n";
    }
    t += "\n" + groupUri(edition, "in") + "\n";
    t += "\ta pg:InputGroup , pg:StereoGroup ;\n";
    t += "\tlv2:symbol \"in\" ;\n\tlv2:name \"Input\" .\n";
    t += "\n" + groupUri(edition, "out") + "\n";
    t += "\ta pg:OutputGroup , pg:StereoGroup ;\n";
    t += "\tlv2:symbol \"out\" ;\n\tlv2:name \"Output\" ;\n";
    t += "\tpg:source " + groupUri(edition, "in") + " .\n";

    t += "\n" + uri(edition.uri) + "\n";
    t += "\ta lv2:Plugin , lv2:ReverbPlugin ;\n";
    t += "\tlv2:project " + uri(kProjectUri) + " ;\n";
    t += "\tdoap:name " + turtleString(edition.name) + " ;\n";
    t += "\tlv2:minorVersion " + std::to_string(kLv2MinorVersion) + " ;\n";
    t += "\tlv2:microVersion " + std::to_string(kLv2MicroVersion) + " ;\n";
    // Offered because run() allocates nothing and takes no lock.
    t += "\tlv2:optionalFeature lv2:hardRTCapable ;\n";
    t += "\tpg:mainInput " + groupUri(edition, "in") + " ;\n";
    t += "\tpg:mainOutput " + groupUri(edition, "out") + " ;\n";
    t += "\tlv2:port";

    // Each port is a bracketed node after lv2:port; only the first control port opens without a
    // comma.
    for (std::uint32_t i = 0; i < edition.numParameters; ++i) {
        const edition_model::ParameterRow& row = edition.parameters[i];
        t += i == 0 ? " [\n" : " , [\n";
        t += "\t\ta lv2:InputPort , lv2:ControlPort ;\n";
        t += "\t\tlv2:index " + std::to_string(i) + " ;\n";
        t += "\t\tlv2:symbol " + turtleString(row.symbol) + " ;\n";
        t += "\t\tlv2:name " + turtleString(row.longName) + " ;\n";
        // Port i is parameter i: the range is the parameter's normalized 0..1 value, as on the VST
        // 2 side.
        t += "\t\tlv2:default " + turtleNumber(row.defaultValue) + " ;\n";
        t += "\t\tlv2:minimum 0.0 ;\n";
        t += "\t\tlv2:maximum 1.0";
        // Switch parameters are marked toggled, so hosts show them as on/off.
        if (edition_model::isSwitch(row)) t += " ;\n\t\tlv2:portProperty lv2:toggled";
        // The symbol is derived again from the same label, so it names the group declared above.
        if (row.group[0] != '\0') t += " ;\n\t\tpg:group " + groupUri(edition, groupSymbol(row.group));
        t += "\n\t]";
    }
    for (const AudioPortRow& a : kAudioPorts) {
        t += " , [\n";
        t += a.input ? "\t\ta lv2:InputPort , lv2:AudioPort ;\n" : "\t\ta lv2:OutputPort , lv2:AudioPort ;\n";
        // Audio ports follow the controls: with 16 parameters, in_left is port 16 and out_right
        // port 19.
        t += "\t\tlv2:index " + std::to_string(audioPortIndex(edition, a.port)) + " ;\n";
        t += "\t\tlv2:symbol " + turtleString(a.symbol) + " ;\n";
        t += "\t\tlv2:name " + turtleString(a.name) + " ;\n";
        t += "\t\tpg:group " + groupUri(edition, a.input ? "in" : "out") + " ;\n";
        const bool left = a.port == kInLeft || a.port == kOutLeft;
        t += std::string("\t\tlv2:designation ") + (left ? "pg:left" : "pg:right") + "\n\t]";
    }
    // Ends the plug-in's statement after the last audio port.
    t += " .\n";
    return t;
}

}  // namespace lv2_adapter
