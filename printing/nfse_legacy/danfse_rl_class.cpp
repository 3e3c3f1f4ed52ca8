#include "printing/nfse_legacy/danfse_rl_class.h"

#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "printing/nfse_legacy/danfse_rl.h"

namespace printing {

void TRUViNFSeDANFSeRL::ImprimirDANFSe(const nfse_legacy::TNFSe* nfse) {
  TfrlDANFSeRLRetrato layout;
  if (RUViNFSe() != nullptr) layout.QuebradeLinha = RUViNFSe()->Configuracoes().Geral().ConfigGeral().QuebradeLinha;
  layout.Imprimir(*this, Notas(nfse));
}

void TRUViNFSeDANFSeRL::ImprimirDANFSePDF(const nfse_legacy::TNFSe* nfse) {
  TfrlDANFSeRLRetrato layout;
  // The PDF takes the web-service settings' marker, the print the provider's.
  if (RUViNFSe() != nullptr) layout.QuebradeLinha = RUViNFSe()->Configuracoes().WebServices().QuebradeLinha();
  int ordem = 0;
  for (nfse_legacy::TNFSe* n : Notas(nfse)) {
    const std::string arquivo = NomeArquivoPDF(*n, ++ordem);
    SetArquivoPDF(arquivo);
    layout.SalvarPDF(*this, *n, arquivo);
  }
}

}  // namespace printing
