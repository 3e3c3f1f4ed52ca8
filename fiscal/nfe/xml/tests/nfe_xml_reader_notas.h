// Small hand-written notes for the reader's tests: an infNFe body around the groups a test
// is about, with the identification codes that every read requires, and the read itself.
// Header-only: each test program compiles only its own _test.cpp.
#pragma once

#include <exception>
#include <string>

#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"

namespace nfe::notas {

inline constexpr const char* kChave = "35231011222333000181550010000000101123456787";

// ide of layout 3.00 and later with tpNF, tpImp, tpEmis, tpAmb and procEmi, which no read
// goes without; `resto` goes before the closing tag.
inline std::string Ide(const std::string& resto = "") {
  return "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><mod>55</mod>"
         "<serie>1</serie><nNF>10</nNF><dhEmi>2023-10-05T14:20:00-03:00</dhEmi>"
         "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp>"
         "<tpEmis>1</tpEmis><cDV>7</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe>"
         "<indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
         "<verProc>T1</verProc>" +
         resto + "</ide>";
}

// An NFe element of layout `versao` whose infNFe holds `corpo`; `depois` follows infNFe.
inline std::string NFe(const std::string& corpo, const std::string& versao = "4.00",
                       const std::string& depois = "") {
  return std::string("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") +
         kChave + "\" versao=\"" + versao + "\">" + corpo + "</infNFe>" + depois + "</NFe>";
}

// An item whose imposto holds `imposto` and whose prod holds `prod` after the usual fields.
inline std::string Det(const std::string& imposto, const std::string& prod = "",
                       const std::string& resto = "") {
  return "<det nItem=\"1\"><prod><cProd>1</cProd><cEAN>SEM GTIN</cEAN><xProd>X</xProd>"
         "<NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1</qCom>"
         "<vUnCom>1</vUnCom><vProd>1.00</vProd><cEANTrib>SEM GTIN</cEANTrib>"
         "<uTrib>UN</uTrib><qTrib>1</qTrib><vUnTrib>1</vUnTrib><indTot>1</indTot>" +
         prod + "</prod><imposto>" + imposto + "</imposto>" + resto + "</det>";
}

inline void LerEm(TNFe& nota, const std::string& xml) {
  TNFeXmlReader leitor(&nota);
  leitor.SetArquivo(xml);
  leitor.LerXml();
}

inline TNFe Ler(const std::string& xml) {
  TNFe nota;
  LerEm(nota, xml);
  return nota;
}

// What a conversion error of the reader adds to its cause: the element's path in this note.
inline std::string Onde(const std::string& caminho) {
  return std::string(" (elemento ") + caminho + " da NF-e " + kChave + ")";
}

// The message of what the read raised; "(leu)" when it raised nothing.
inline std::string Erro(const std::string& xml) {
  try {
    Ler(xml);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(leu)";
}

}  // namespace nfe::notas
