#include "printing/nfse_legacy/danfse_class.h"

#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "printing/nfse_legacy/danfse_formatos.h"

namespace printing {

TRUViNFSeDANFSeClass::~TRUViNFSeDANFSeClass() {
  if (nfse_ != nullptr && nfse_->DANFSE() == this) nfse_->SetDANFSE(nullptr);
}

void TRUViNFSeDANFSeClass::SetRUViNFSe(nfse_legacy::TRUViNFSe* componente) {
  if (componente == nfse_) return;
  nfse_legacy::TRUViNFSe* antigo = nfse_;
  nfse_ = componente;
  if (antigo != nullptr && antigo->DANFSE() == this) antigo->SetDANFSE(nullptr);
  if (componente != nullptr && componente->DANFSE() != this) componente->SetDANFSE(this);
}

void TRUViNFSeDANFSeClass::VisualizarDANFSe(const nfse_legacy::TNFSe*) {
  throw nfse_legacy::ERUViNFSeException("VisualizarDANFSe");
}

void TRUViNFSeDANFSeClass::ImprimirDANFSe(const nfse_legacy::TNFSe*) {
  throw nfse_legacy::ERUViNFSeException("ImprimirDANFSe");
}

void TRUViNFSeDANFSeClass::ImprimirDANFSePDF(const nfse_legacy::TNFSe*) {
  throw nfse_legacy::ERUViNFSeException("ImprimirDANFSePDF");
}

std::string TRUViNFSeDANFSeClass::MontarCaminhoPDF(const std::string& pasta) {
  if (nfse_ == nullptr || nfse_->NotasFiscais().Count() == 0) return pasta;
  const nfse_legacy::TNFSe& n = nfse_->NotasFiscais().Items(0).NFSe();
  nfse_legacy::TConfiguracoesNFSe& c = nfse_->Configuracoes();
  const rtl::TDateTime data = c.Arquivos().EmissaoPathNFSe() ? n.DataEmissao : rtl::Now();
  const std::string literal = c.Arquivos().AdicionarLiteral() ? nfse_->GetNomeModeloDFe() : "";
  return c.Arquivos().GetPath(pasta, literal,
                              rtl::OnlyNumber(n.PrestadorServico.IdentificacaoPrestador.Cnpj),
                              rtl::OnlyNumber(n.PrestadorServico.IdentificacaoPrestador.InscricaoEstadual),
                              data);
}

void TRUViNFSeDANFSeClass::ExigirNumero(const nfse_legacy::TNFSe& nota) {
  const std::string numero = rtl::Trim(nota.Numero);
  if (numero.find_first_not_of('0') == std::string::npos)
    throw nfse_legacy::ERUViNFSeException("NFS-e sem número: não há nota emitida a imprimir");
}

std::vector<nfse_legacy::TNFSe*> TRUViNFSeDANFSeClass::Notas(const nfse_legacy::TNFSe* nfse) const {
  std::vector<nfse_legacy::TNFSe*> lista;
  // The notes are the list's own, never constant: printing may settle an item's total.
  if (nfse != nullptr) {
    lista.push_back(const_cast<nfse_legacy::TNFSe*>(nfse));
  } else if (nfse_ != nullptr) {
    for (int i = 0; i < nfse_->NotasFiscais().Count(); ++i)
      lista.push_back(&nfse_->NotasFiscais().Items(i).NFSe());
  }
  for (const nfse_legacy::TNFSe* n : lista) ExigirNumero(*n);
  return lista;
}

std::string TRUViNFSeDANFSeClass::NomeArquivoPDF(const nfse_legacy::TNFSe& nota, int ordem) {
  std::string nome = rtl::Trim(NomeDocumento());
  if (!nome.empty()) {
    nome = nome.substr(0, nome.size() - rtl::ExtractFileExt(nome).size()) + "-nfse";
    if (ordem > 1) nome += "-" + std::to_string(ordem);
  } else {
    if (nfse_ == nullptr) throw nfse_legacy::ERUViNFSeException("Propriedade RUViNFSe não assinalada.");
    nome = NomeArquivoSeguro(nfse_->GetNumID(&nota)) + "-nfse";
  }
  return rtl::IncludeTrailingPathDelimiter(PathPDF()) + nome + ".pdf";
}

}  // namespace printing
