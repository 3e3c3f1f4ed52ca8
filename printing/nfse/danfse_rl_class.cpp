#include "printing/nfse/danfse_rl_class.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "printing/nfse/danfse_rl.h"

namespace printing {

namespace {

// Letters, digits and "-": a name taken from note fields never leaves its folder.
std::string NomeSeguro(const std::string& s) {
  std::string r;
  for (char c : s)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')
      r += c;
  return r;
}

}  // namespace

TLayoutDANFSe TRUViNFSeXDANFSeRL::EscolherLayout() {
  AplicarDadosPrestador();
  nfse::TRUViNFSeX& c = ExigirComponente();
  const nfse::TGeralConfNFSe& g = c.Configuracoes().Geral();
  SetProvedor(g.Provedor());
  if (c.Provider() == nullptr) throw nfse::ERUViNFSeException(nfse::kNenhumProvedorSelecionado);
  if (Provedor() == nfse::proPadraoNacional || TipoDANFSE == nfse::tpPadraoNacional ||
      g.Layout() == nfse::loPadraoNacional)
    return ldPadraoNacional;
  if (Provedor() == nfse::proISSNet) return ldISSnet;
  if (Provedor() == nfse::proSimplISS) return ldSimplISS;
  return ldRetrato;
}

std::vector<nfse::TNFSe*> TRUViNFSeXDANFSeRL::Notas(const nfse::TNFSe* NFSe,
                                                    std::vector<nfse::TNFSe>& copias) {
  nfse::TNotasFiscais& lista = ExigirComponente().NotasFiscais();
  std::vector<nfse::TNFSe*> notas;
  if (NFSe == nullptr) {
    for (int i = 0; i < lista.Count(); ++i) notas.push_back(&lista.Items(i).NFSe());
    return notas;
  }
  for (int i = 0; i < lista.Count(); ++i)
    if (&lista.Items(i).NFSe() == NFSe) return {&lista.Items(i).NFSe()};
  copias.push_back(*NFSe);
  return {&copias.back()};
}

void TRUViNFSeXDANFSeRL::ImprimirDANFSe(const nfse::TNFSe* NFSe) {
  const TLayoutDANFSe layout = EscolherLayout();
  std::vector<nfse::TNFSe> copias;
  copias.reserve(1);
  const std::vector<nfse::TNFSe*> notas = Notas(NFSe, copias);
  // The layouts establish the tomador of each printed note again.
  if (NFSe != nullptr) SetDadosTomador(0);
  TfrlXDANFSeRL::Imprimir(layout, *this, notas);
}

std::string TRUViNFSeXDANFSeRL::NomeArquivoPDF(const nfse::TNFSe& NFSe, int indice, int quantas) {
  const std::string pasta = rtl::IncludeTrailingPathDelimiter(PathPDF());
  const std::string documento = rtl::Trim(NomeDocumento());
  if (documento.empty())
    return pasta + NomeSeguro(ExigirComponente().GetNumID(&NFSe)) + "-nfse.pdf";
  if (quantas < 2 || indice == 0) return pasta + documento;
  // One name for a list would let each note overwrite the one before.
  const std::string ext = rtl::ExtractFileExt(documento);
  return pasta + documento.substr(0, documento.size() - ext.size()) + "-" +
         std::to_string(indice + 1) + ext;
}

void TRUViNFSeXDANFSeRL::ImprimirDANFSePDF(const nfse::TNFSe* NFSe) {
  const TLayoutDANFSe layout = EscolherLayout();
  std::vector<nfse::TNFSe> copias;
  copias.reserve(1);
  const std::vector<nfse::TNFSe*> notas = Notas(NFSe, copias);
  const int quantas = static_cast<int>(notas.size());
  for (int i = 0; i < quantas; ++i) {
    nfse::TNFSe& n = *notas[static_cast<std::size_t>(i)];
    SetDadosTomador(n);
    const std::string arquivo = NomeArquivoPDF(n, i, quantas);
    SetArquivoPDF(arquivo);
    TfrlXDANFSeRL::SalvarPDF(layout, *this, n, arquivo);
  }
}

void TRUViNFSeXDANFSeRL::ImprimirDANFSePDF(rtl::TStream& AStream, const nfse::TNFSe* NFSe) {
  const TLayoutDANFSe layout = EscolherLayout();
  std::vector<nfse::TNFSe> copias;
  copias.reserve(1);
  for (nfse::TNFSe* n : Notas(NFSe, copias)) {
    SetDadosTomador(*n);
    TfrlXDANFSeRL::SalvarPDF(layout, *this, *n, AStream);
  }
}

}  // namespace printing
