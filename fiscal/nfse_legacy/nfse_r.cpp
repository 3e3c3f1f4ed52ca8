#include "fiscal/nfse_legacy/nfse_r.h"

#include <string_view>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/nfse_layouts_internal.h"

namespace nfse_legacy {

namespace {

constexpr std::string_view kMarcasNFSe[] = {
    "<Nfse",      "<Notas>",         "<Nota>",          "<NFS-e>",      "<nfse",
    "NumNot",     "<ConsultaNFSe>",  "<Reg20Item>",     "<CompNfse",    "<NFe",
    "<notasFiscais>", "<nfeRpsNotaFiscal>", "<infNFSe ", "<nfs",        "<nota>",
    "<nota_recebida>", "NotaFiscalRelatorioDTO", "</autenticidade>", "<nfdok",
    "<notaFiscal"};
constexpr std::string_view kMarcasRPS[] = {"<Rps", "<rps", "<RPS", "<nfd"};

template <std::size_t N>
bool ContemAlguma(const std::string& texto, const std::string_view (&marcas)[N]) {
  for (const std::string_view m : marcas)
    if (texto.find(m) != std::string::npos) return true;
  return false;
}

// The families that read an NFS-e, and those that read an RPS.
bool LeNFSe(TLayOutXML l) {
  switch (l) {
    case loNone: case loEGoverneISS: case loAssessorPublico: case loWebFisco: case loLencois:
    case loGeisWeb: return false;
    default: return true;
  }
}

bool LeRPS(TLayOutXML l) {
  switch (l) {
    case loABRASFv1: case loABRASFv2: case loEL: case loEquiplano: case loISSDSF: case loGoverna:
    case loSP: case loAgili: case loSMARAPD: case loAssessorPublico: case loSiat: return true;
    default: return false;
  }
}

[[noreturn]] void Indisponivel(const char* documento, TLayOutXML layout) {
  throw dfe::ERUViDFeException(std::string("Leitura de ") + documento + " do layout " +
                               detail::NomeLayout(layout) + " não disponível");
}

}  // namespace

TNFSeR::TNFSeR(TNFSe& nfse) : NFSe(&nfse), leitor_(std::make_unique<dfe::TLeitor>()) {}

TNFSeR::~TNFSeR() = default;

bool TNFSeR::ContemMarcaNFSe(const std::string& texto) { return ContemAlguma(texto, kMarcasNFSe); }
bool TNFSeR::ContemMarcaRPS(const std::string& texto) { return ContemAlguma(texto, kMarcasRPS); }

bool TNFSeR::LerXml() {
  const std::string& texto = leitor_->Arquivo();
  if (ContemMarcaNFSe(texto)) return LerNFSe();
  if (ContemMarcaRPS(texto)) return LerRPS();
  return false;
}

bool TNFSeR::LerNFSe() {
  if (Provedor == proNenhum) Provedor = ProvedorConf;
  VersaoNFSe = ProvedorToVersaoNFSe(Provedor);
  LayoutXML = ProvedorToLayOutXML(Provedor);
  if (!LeNFSe(LayoutXML)) return false;
  Indisponivel("NFS-e", LayoutXML);
}

bool TNFSeR::LerRPS() {
  if (Provedor == proNenhum) Provedor = ProvedorConf;
  VersaoNFSe = ProvedorToVersaoNFSe(Provedor);
  LayoutXML = ProvedorToLayOutXML(Provedor);
  if (!LeRPS(LayoutXML)) return false;
  Indisponivel("RPS", LayoutXML);
}

}  // namespace nfse_legacy
