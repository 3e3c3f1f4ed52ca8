#include "printing/nfse/danfse_fr.h"

#include <cctype>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "platform/db/mem_table.h"
#include "platform/report/template.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "printing/nfse/danfse_fr_internal.h"
#include "printing/nfse_legacy/danfse_formatos.h"

namespace printing {

namespace {
constexpr const char* kTituloFr = "DANFSe - Nota Fiscal de Serviço Eletrônica";

}  // namespace

TRUViNFSeXDANFSeFR::TRUViNFSeXDANFSeFR()
    : modelo_(std::make_unique<danfse::TModelo>(DefinicoesDANFSeX(), [](const std::string& m) {
        throw ERUViNFSeXDANFSeFR(m);
      })) {
  modelo_->Relatorio().OnBeforePrint = [this](report::TReportObject& o) { AntesDeImprimirObjeto(o); };
}

TRUViNFSeXDANFSeFR::~TRUViNFSeXDANFSeFR() = default;

void TRUViNFSeXDANFSeFR::SetRUViNFSe(nfse::TRUViNFSeX* componente) {
  if (componente == nfse_) return;
  nfse_ = componente;
  if (componente != nullptr && componente->DANFSE() != this) componente->SetDANFSE(this);
}

db::TMemTable& TRUViNFSeXDANFSeFR::Tabela(const std::string& nome) const { return modelo_->Tabela(nome); }

std::string TRUViNFSeXDANFSeFR::QuebradeLinha() const {
  if (nfse_ == nullptr || nfse_->Provider() == nullptr) return "";
  return nfse_->Provider()->GetConfigGeral().QuebradeLinha;
}

void TRUViNFSeXDANFSeFR::Vincular() { modelo_->Vincular(OrdemDANFSeX()); }

void TRUViNFSeXDANFSeFR::Preparar(nfse::TNFSe& nota, bool limpar) {
  PreencherDados(nota);
  modelo_->Relatorio().PrepareReport(limpar);
}

bool TRUViNFSeXDANFSeFR::PrepararRelatorio(const nfse::TNFSe* nfse) {
  Vincular();
  modelo_->Carregar(FastFile);
  // The margins go to the template's pages before they are laid out.
  modelo_->AplicarMargens(*this, true);
  // The notes are the list's own; printing settles the issued note's net value in them.
  bool preparado = false;
  if (nfse != nullptr) {
    Preparar(const_cast<nfse::TNFSe&>(*nfse), true);
    preparado = true;
  } else {
    if (nfse_ == nullptr) throw ERUViNFSeXDANFSeFR("Propriedade RUViNFSe não assinalada.");
    nfse::TNotasFiscais& notas = nfse_->NotasFiscais();
    if (FIndexImpressaoIndividual < 1) {
      for (int i = 0; i < notas.Count(); ++i) Preparar(notas.Items(i).NFSe(), i == 0);
      preparado = notas.Count() > 0;
    } else if (FIndexImpressaoIndividual <= notas.Count()) {
      Preparar(notas.Items(FIndexImpressaoIndividual - 1).NFSe(), true);
      preparado = true;
    }
  }
  return preparado && modelo_->Relatorio().PreparedPages().PageCount() > 0;
}

void TRUViNFSeXDANFSeFR::ImprimirDANFSe(const nfse::TNFSe* nfse) {
  if (nfse_ == nullptr) throw ERUViNFSeXDANFSeFR("Propriedade RUViNFSe não assinalada.");
  provedor_ = nfse_->Configuracoes().Geral().Provedor();
  FIndexImpressaoIndividual = -1;
  if (PrepararRelatorio(nfse)) modelo_->MostrarOuImprimir(*this, kTituloFr);
}

void TRUViNFSeXDANFSeFR::ImprimirDANFSePDF(const nfse::TNFSe* nfse) {
  if (nfse_ == nullptr) throw ERUViNFSeXDANFSeFR("Propriedade RUViNFSe não assinalada.");
  provedor_ = nfse_->Configuracoes().Geral().Provedor();
  const int n = nfse_->NotasFiscais().Count();
  for (int i = 1; i <= n; ++i) {
    FIndexImpressaoIndividual = i;
    if (!PrepararRelatorio(nfse)) continue;
    const nfse::TNFSe& nota = nfse != nullptr ? *nfse : nfse_->NotasFiscais().Items(i - 1).NFSe();
    std::string nome = rtl::Trim(NomeDocumento());
    if (nome.empty()) {
      nome = NomeArquivoSeguro(nfse_->GetNumID(&nota)) + "-nfse.pdf";
    } else if (i > 1) {
      // One name for a list: the later notes are numbered instead of overwriting the first.
      const std::string ext = rtl::ExtractFileExt(nome);
      nome = nome.substr(0, nome.size() - ext.size()) + "-" + std::to_string(i) + ext;
    }
    const std::string arquivo = rtl::IncludeTrailingPathDelimiter(PathPDF()) + nome;
    modelo_->Exportar(*this, arquivo);
    SetArquivoPDF(arquivo);
    if (nfse != nullptr) break;
  }
}

void TRUViNFSeXDANFSeFR::ImprimirDANFSePDF(rtl::TStream& stream, const nfse::TNFSe* nfse) {
  if (nfse_ == nullptr) throw ERUViNFSeXDANFSeFR("Propriedade RUViNFSe não assinalada.");
  provedor_ = nfse_->Configuracoes().Geral().Provedor();
  if (PrepararRelatorio(nfse)) modelo_->Exportar(*this, stream);
}

report::TTemplateReport* TRUViNFSeXDANFSeFR::PreparedReport() {
  if (rtl::Trim(FastFile).empty() || !PrepararRelatorio(nullptr)) return nullptr;
  return &modelo_->Relatorio();
}

}  // namespace printing
