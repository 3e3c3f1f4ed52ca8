#include "fiscal/mdfe/print/damdfe.h"

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/print/damdfe_internal.h"
#include "platform/db/mem_table.h"
#include "platform/report/print.h"
#include "platform/report/template.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

constexpr const char* kTitulo = "Manifesto de Documento Eletrônico";
constexpr const char* kTituloEvento = "Manifesto de Documento Eletrônico - Evento";

[[noreturn]] void Recusar(const char* operacao) { throw rtl::Exception(operacao); }

}  // namespace

// ---- Print base --------------------------------------------------------------------------------

TRUViMDFeDAMDFeReport::TRUViMDFeDAMDFeReport() = default;

TRUViMDFeDAMDFeReport::~TRUViMDFeDAMDFeReport() {
  if (mdfe_ != nullptr && mdfe_->DAMDFE() == this) mdfe_->SetDAMDFE(nullptr);
}

void TRUViMDFeDAMDFeReport::SetRUViMDFe(TRUViMDFe* componente) {
  if (componente == mdfe_) return;
  TRUViMDFe* antigo = mdfe_;
  mdfe_ = componente;
  if (antigo != nullptr && antigo->DAMDFE() == this) antigo->SetDAMDFE(nullptr);
  if (componente != nullptr && componente->DAMDFE() != this) componente->SetDAMDFE(this);
}

std::string TRUViMDFeDAMDFeReport::CaractereQuebraDeLinha() const {
  return mdfe_ == nullptr ? "|" : mdfe_->Configuracoes().WebServices().QuebradeLinha();
}

std::string TRUViMDFeDAMDFeReport::MontarCaminhoPDF(const std::string& pasta) {
  if (mdfe_ == nullptr || mdfe_->Manifestos().Count() == 0) return pasta;
  const TMDFe& m = mdfe_->Manifestos().Items(0).MDFe();
  TArquivosConfMDFe& arquivos = mdfe_->Configuracoes().Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathMDFe() ? m.Ide.dhEmi : rtl::Now();
  return arquivos.GetPath(pasta, "MDFe", m.emit.CNPJCPF, m.emit.IE, data, "MDFe");
}

std::string TRUViMDFeDAMDFeReport::PathPDF() const {
  return const_cast<TRUViMDFeDAMDFeReport*>(this)->dfe::TRUViDFeReport::PathPDF();
}

void TRUViMDFeDAMDFeReport::ImprimirDAMDFe(const TMDFe*) { Recusar("ImprimirDAMDFe"); }
void TRUViMDFeDAMDFeReport::ImprimirDAMDFePDF(const TMDFe*) { Recusar("ImprimirDAMDFePDF"); }
void TRUViMDFeDAMDFeReport::ImprimirDAMDFePDF(rtl::TStream&, const TMDFe*) {
  Recusar("ImprimirDAMDFePDF");
}
void TRUViMDFeDAMDFeReport::ImprimirEVENTO(const TMDFe*) { Recusar("ImprimirEVENTO"); }
void TRUViMDFeDAMDFeReport::ImprimirEVENTOPDF(const TMDFe*) { Recusar("ImprimirEVENTOPDF"); }
void TRUViMDFeDAMDFeReport::ImprimirEVENTOPDF(rtl::TStream&, const TMDFe*) {
  Recusar("ImprimirEVENTOPDF");
}

// ---- On templates ------------------------------------------------------------------------------

TRUViMDFeDAMDFEFR::TRUViMDFeDAMDFEFR() : impl_(std::make_unique<Impl>()) {
  impl_->report.OnGetValue = [this](const std::string& nome, std::string& valor, bool& tratado) {
    if (nome == "CANCELADO") {
      valor = Cancelada || (MDFe != nullptr && MDFe->procMDFe.cStat == 101) ? "S" : "N";
      tratado = true;
    } else if (nome == "ENCERRADO") {
      valor = Encerrado ? "S" : "N";
      tratado = true;
    } else if (nome == "PREVISAO") {
      valor = "N";
      tratado = true;
    }
  };
  impl_->report.OnBeforePrint = [this](report::TReportObject& objeto) {
    if (MDFe == nullptr || objeto.Name() != "ImgQrCode") return;
    auto* imagem = dynamic_cast<report::TImage*>(&objeto);
    const std::string qr = rtl::Trim(MDFe->infMDFeSupl.qrCodMDFe);
    if (imagem == nullptr || qr.empty()) return;
    imagem->Picture.LoadQRCode(MDFe->infMDFeSupl.qrCodMDFe, 1);
    imagem->Smooth = false;
  };
  damdfe::CriarDataSets(*impl_);
}

TRUViMDFeDAMDFEFR::~TRUViMDFeDAMDFEFR() = default;

db::TMemTable* TRUViMDFeDAMDFEFR::DataSet(const std::string& nome) const {
  for (auto& [n, t] : impl_->tabelas)
    if (rtl::SameText(n, nome)) return t.get();
  return nullptr;
}

const report::TTemplateReport* TRUViMDFeDAMDFEFR::PreparedReport() const {
  return !rtl::Trim(FastFile).empty() && impl_->preparadoDAMDFe ? &impl_->report : nullptr;
}

const report::TTemplateReport* TRUViMDFeDAMDFEFR::PreparedReportEvento() const {
  return !rtl::Trim(FastFileEvento).empty() && impl_->preparadoEvento ? &impl_->report : nullptr;
}

void TRUViMDFeDAMDFEFR::CarregarModelo(const std::string& modelo, bool evento) {
  impl_->report.ClearDataSets();
  for (auto& [nome, tabela] : impl_->tabelas) impl_->report.AddDataSet(nome, *tabela);
  const char* tipo = evento ? "EVENTO" : "DAMDFe";
  const std::string t = rtl::Trim(modelo);
  if (t.empty())
    throw ERUViMDFeDAMDFEFR(std::string("Caminho do arquivo de impressão do ") + tipo +
                            " não assinalado.");
  if (!rtl::SameText(rtl::RightStr(t, 4), ".FR3")) {
    impl_->report.LoadFromText(modelo);
  } else {
    const std::string arquivo = rtl::NormalizePathDelimiters(t);
    if (!rtl::FileExists(arquivo))
      throw ERUViMDFeDAMDFEFR(std::string("Caminho do arquivo de impressão do ") + tipo + " \"" +
                              modelo + "\" inválido.");
    impl_->report.LoadFromFile(arquivo);
  }
  if (!evento && !rtl::Trim(NomeDocumento()).empty())
    impl_->report.FileName = rtl::Trim(NomeDocumento());
}

void TRUViMDFeDAMDFEFR::AjustarMargens() {
  for (int i = 0; i < impl_->report.PageCount(); ++i) {
    report::TPageSetup& p = impl_->report.PageSetup(i);
    if (MargemSuperior > 0) p.MarginTop = MargemSuperior;
    if (MargemInferior > 0) p.MarginBottom = MargemInferior;
    if (MargemEsquerda > 0) p.MarginLeft = MargemEsquerda;
    if (MargemDireita > 0) p.MarginRight = MargemDireita;
  }
}

bool TRUViMDFeDAMDFEFR::PrepararDAMDFe(const TMDFe* mdfe) {
  impl_->preparadoDAMDFe = false;
  CarregarModelo(FastFile, false);
  AjustarMargens();
  bool ok = false;
  if (mdfe != nullptr) {
    MDFe = mdfe;
    CarregaDados();
    ok = impl_->report.PrepareReport(true);
  } else {
    if (mdfe_ == nullptr) throw ERUViMDFeDAMDFEFR("Propriedade RUViMDFe não assinalada.");
    TManifestos& lista = mdfe_->Manifestos();
    for (int i = 0; i < lista.Count(); ++i) {
      MDFe = &lista.Items(i).MDFe();
      CarregaDados();
      ok = impl_->report.PrepareReport(i == 0);
    }
  }
  impl_->preparadoDAMDFe = ok;
  return ok;
}

bool TRUViMDFeDAMDFEFR::PrepararEvento() {
  impl_->preparadoEvento = false;
  CarregarModelo(FastFileEvento, true);
  if (mdfe_ == nullptr) throw ERUViMDFeDAMDFEFR("Propriedade RUViMDFe não assinalada.");
  Evento = &mdfe_->EventoMDFe();
  CarregaDadosEventos();
  if (mdfe_->Manifestos().Count() > 0) {
    MDFe = &mdfe_->Manifestos().Items(0).MDFe();
    CarregaDados();
  }
  AjustarMargens();
  impl_->preparadoEvento = impl_->report.PrepareReport(true);
  return impl_->preparadoEvento;
}

void TRUViMDFeDAMDFEFR::MostrarOuImprimir(const std::string& titulo) {
  report::TPdfOptions pdf;
  pdf.Title = titulo;
  pdf.Author = pdf.Creator = Sistema;
  if (MostraPreview) {
    report::Preview(impl_->report.PreparedPages(), titulo, pdf);
    return;
  }
  report::TPrintOptions opcoes;
  opcoes.Printer = Impressora;
  opcoes.Copies = NumCopias();
  opcoes.JobTitle = titulo;
  report::Print(impl_->report.PreparedPages(), opcoes, pdf);
}

void TRUViMDFeDAMDFEFR::Exportar(rtl::TStream* stream, const std::string& nomePadrao,
                                 const std::string& titulo) {
  report::TPdfOptions pdf;
  pdf.Title = pdf.Subject = pdf.Keywords = titulo;
  pdf.Author = pdf.Creator = Sistema;
  if (stream != nullptr) {
    impl_->report.PreparedPages().SaveToPDF(*stream, pdf);
    return;
  }
  std::string nome = rtl::NormalizePathDelimiters(rtl::Trim(NomeDocumento()));
  if (nome.empty()) nome = nomePadrao;
  std::string pasta = rtl::ExtractFilePath(nome);
  if (pasta.empty()) pasta = rtl::IncludeTrailingPathDelimiter(PathPDF());
  nome = rtl::ExtractFileName(nome);
  if (++impl_->sequencia > 1 && !rtl::Trim(NomeDocumento()).empty()) {
    // Several documents under one given name are numbered apart, not written over each other.
    const std::string ext = rtl::ExtractFileExt(nome);
    nome = nome.substr(0, nome.size() - ext.size()) + "-" + std::to_string(impl_->sequencia) + ext;
  }
  if (!rtl::ForceDirectories(pasta))
    throw ERUViMDFeDAMDFEFR("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  const std::string arquivo = pasta + nome;
  SetArquivoPDF(arquivo);
  impl_->report.PreparedPages().SaveToPDF(arquivo, pdf);
}

namespace {

// A name taken from a key or an Id keeps only its digits.
std::string NomeDaChave(const std::string& id, const char* sufixo) {
  return rtl::OnlyNumber(dfe::ChaveSemPrefixo(id)) + sufixo;
}

}  // namespace

void TRUViMDFeDAMDFEFR::ImprimirDAMDFe(const TMDFe* mdfe) {
  if (PrepararDAMDFe(mdfe)) MostrarOuImprimir(kTitulo);
}

void TRUViMDFeDAMDFEFR::ImprimirDAMDFePDF(const TMDFe* mdfe) {
  impl_->sequencia = 0;
  if (mdfe != nullptr) {
    if (PrepararDAMDFe(mdfe)) Exportar(nullptr, NomeDaChave(damdfe::ChaveDAMDFe(*mdfe), "-mdfe.pdf"), kTitulo);
    return;
  }
  if (mdfe_ == nullptr) throw ERUViMDFeDAMDFEFR("Propriedade RUViMDFe não assinalada.");
  // One file per manifest, each holding that manifest alone.
  TManifestos& lista = mdfe_->Manifestos();
  for (int i = 0; i < lista.Count(); ++i) {
    const TMDFe& m = lista.Items(i).MDFe();
    if (PrepararDAMDFe(&m)) Exportar(nullptr, NomeDaChave(damdfe::ChaveDAMDFe(m), "-mdfe.pdf"), kTitulo);
  }
}

void TRUViMDFeDAMDFEFR::ImprimirDAMDFePDF(rtl::TStream& stream, const TMDFe* mdfe) {
  if (PrepararDAMDFe(mdfe)) Exportar(&stream, "", kTitulo);
}

void TRUViMDFeDAMDFEFR::ImprimirEVENTO(const TMDFe*) {
  if (PrepararEvento()) MostrarOuImprimir(kTituloEvento);
}

void TRUViMDFeDAMDFEFR::ImprimirEVENTOPDF(const TMDFe*) {
  impl_->sequencia = 0;
  if (!PrepararEvento()) return;
  const std::string id = Evento->Evento().Count() > 0 ? Evento->Evento().Items(0).InfEvento.Id : "";
  Exportar(nullptr, NomeDaChave(id, "-procEventoMDFe.pdf"), kTituloEvento);
}

void TRUViMDFeDAMDFEFR::ImprimirEVENTOPDF(rtl::TStream& stream, const TMDFe*) {
  if (PrepararEvento()) Exportar(&stream, "", kTituloEvento);
}

}  // namespace mdfe
