#include "printing/templates/danfe_fr_class.h"

#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/inut.h"
#include "platform/db/mem_table.h"
#include "platform/report/print.h"
#include "platform/report/report.h"
#include "platform/report/template.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "printing/templates/danfe_fr.h"
#include "printing/templates/danfe_fr_internal.h"

namespace printing {

namespace {

constexpr const char* kTituloDANFE = "Nota Fiscal Eletrônica";
constexpr const char* kTituloEvento = "Eventos Nota Fiscal Eletrônica";
constexpr const char* kTituloInutilizacao = "Inutilização de Numeração";

void Visivel(report::TReportObject* o, bool v) {
  if (o != nullptr) o->Visible = v;
}

}  // namespace

TRUViNFeFRClass::TRUViNFeFRClass(TRUViNFeDANFEFR* AOwner)
    : owner_(AOwner != nullptr ? *AOwner
                               : throw nfe::ERUViNFeException(
                                     "AOwner deve ser do tipo TRUViDFeDANFeReport")),
      report_(std::make_unique<report::TTemplateReport>()),
      impl_(std::make_unique<Impl>()) {
  for (const TDefinicaoDataSet& d : DefinicoesDataSets()) {
    auto t = std::make_unique<db::TMemTable>();
    for (int i = 0; i < d.Quantidade; ++i)
      t->AddFieldDef(d.Campos[i].Nome, d.Campos[i].Tipo, d.Campos[i].Tamanho);
    if (d.Quantidade > 0) t->CreateDataSet();
    impl_->tabelas.emplace_back(d.Nome, std::move(t));
  }
  report_->OnBeforePrint = [this](report::TReportObject& sender) { BeforePrint(sender); };
}

TRUViNFeFRClass::~TRUViNFeFRClass() = default;

db::TMemTable& TRUViNFeFRClass::Tabela(const std::string& nome) const {
  for (auto& [n, t] : impl_->tabelas)
    if (rtl::SameText(n, nome)) return *t;
  throw ERUViNFeDANFEFR("Conjunto de dados desconhecido: " + nome);
}

void TRUViNFeFRClass::SetDataSetsToFrxReport() {
  report_->ClearDataSets();
  for (const char* nome : OrdemRegistro()) report_->AddDataSet(nome, Tabela(nome));
}

// A text ending ".fr3" in any case names a file; anything else is the template itself.
void TRUViNFeFRClass::Carregar(const std::string& modelo, const char* tipo, const char* artigo) {
  const std::string t = rtl::Trim(modelo);
  if (t.empty())
    throw ERUViNFeDANFEFR(std::string("Caminho do arquivo de impressão ") + artigo + " " + tipo +
                          " não assinalado.");
  if (!rtl::SameText(rtl::RightStr(t, 4), ".FR3")) {
    report_->LoadFromText(modelo);
  } else {
    const std::string arquivo = rtl::NormalizePathDelimiters(t);
    if (!rtl::FileExists(arquivo))
      throw ERUViNFeDANFEFR(std::string("Caminho do arquivo de impressão ") + artigo + " " + tipo +
                            " \"" + modelo + "\" inválido.");
    report_->LoadFromFile(arquivo);
  }
  auto* r = report_.get();
  impl_->pageHeader1 = r->FindObject("PageHeader1");
  impl_->reportTitle1 = r->FindObject("ReportTitle1");
  impl_->imgLogo = r->FindObject("ImgLogo");
  impl_->memo25 = r->FindObject("Memo25");
  impl_->valorTributos = r->FindObject("ValorTributos");
  impl_->childContingenciaCabecalho = r->FindObject("ChildContingenciaCabecalho");
  impl_->childContingenciaIdentificacao = r->FindObject("ChildContingenciaIdentificacao");
}

void TRUViNFeFRClass::AjustarOpcoes() {
  if (!owner_.NomeDocumento().empty()) report_->FileName = owner_.NomeDocumento();
  impl_->qrPronto = false;
}

void TRUViNFeFRClass::AjustarMargensPaginas() {
  for (int i = 0; i < report_->PageCount(); ++i) {
    report::TPageSetup& p = report_->PageSetup(i);
    if (owner_.MargemSuperior > 0) p.MarginTop = owner_.MargemSuperior;
    if (owner_.MargemInferior > 0) p.MarginBottom = owner_.MargemInferior;
    if (owner_.MargemEsquerda > 0) p.MarginLeft = owner_.MargemEsquerda;
    if (owner_.MargemDireita > 0) p.MarginRight = owner_.MargemDireita;
  }
}

void TRUViNFeFRClass::BeforePrint(report::TReportObject& sender) {
  if (NFe == nullptr) return;
  const nfe::TNFe& n = *NFe;
  // The logo's band also holds the issuer's name, registrations and address, which the
  // official forms print with or without a logo: only the picture follows the image.
  const bool imagem = !rtl::Trim(Tabela("Parametros").FieldByName("Imagem").AsString()).empty();
  if (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificado) {
    Visivel(impl_->pageHeader1, true);
    if (impl_->pageHeader1 != nullptr) Visivel(impl_->imgLogo, imagem);
    return;
  }
  if (!(n.Ide.modelo == 65 || (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificadoTipo2))) return;
  Visivel(impl_->reportTitle1, true);
  if (impl_->reportTitle1 != nullptr) Visivel(impl_->imgLogo, imagem);
  if (auto* img = dynamic_cast<report::TImage*>(&sender);
      img != nullptr && rtl::StartsStr("ImgQrCode", img->Name())) {
    if (!impl_->qrPronto) {
      impl_->qrCode = n.infNFeSupl->qrCode;
      if (rtl::Trim(impl_->qrCode).empty()) {
        if (owner_.RUViNFe() == nullptr) throw ERUViNFeDANFEFR("Propriedade RUViNFe não assinalada.");
        impl_->qrCode = owner_.RUViNFe()->GetURLQRCode(n);
      }
      impl_->qrPronto = true;
    }
    img->Picture.LoadQRCode(impl_->qrCode, 1);
    img->Smooth = false;
  }
  Visivel(impl_->memo25,
          !rtl::Trim(Tabela("Parametros").FieldByName("Contingencia_Valor").AsString()).empty());
  Visivel(impl_->valorTributos, Tabela("CalculoImposto").FieldByName("VTotTrib").AsFloat() > 0);
  Visivel(impl_->childContingenciaCabecalho, n.Ide.tpEmis != dfe::teNormal);
  Visivel(impl_->childContingenciaIdentificacao, n.Ide.tpEmis != dfe::teNormal);
}

bool TRUViNFeFRClass::PrepareReport(const nfe::TNFe* ANFe) {
  SetDataSetsToFrxReport();
  Carregar(FastFile, "DANFE", "do");
  AjustarOpcoes();
  if (ANFe != nullptr) {
    NFe = ANFe;
    CarregaDadosNFe();
    AjustarMargensPaginas();
    return report_->PrepareReport(true);
  }
  nfe::TRUViNFe* componente = owner_.RUViNFe();
  if (componente == nullptr) throw ERUViNFeDANFEFR("Propriedade RUViNFe não assinalada.");
  nfe::TNotasFiscais& notas = componente->NotasFiscais();
  if (owner_.FIndexImpressaoIndividual < 1) {
    bool resultado = false;
    for (int i = 0; i < notas.Count(); ++i) {
      NFe = &notas.Items(i).NFe();
      CarregaDadosNFe();
      AjustarMargensPaginas();
      impl_->qrPronto = false;
      resultado = report_->PrepareReport(i == 0);
    }
    return resultado;
  }
  NFe = &notas.Items(owner_.FIndexImpressaoIndividual - 1).NFe();
  CarregaDadosNFe();
  AjustarMargensPaginas();
  return report_->PrepareReport(true);
}

bool TRUViNFeFRClass::PrepareReportEvento(const nfe::TNFe* ANFe, bool acumular) {
  SetDataSetsToFrxReport();
  if (owner_.FIndexImpressaoEventosIndividual == 0) owner_.FIndexImpressaoEventosIndividual = 1;
  const bool limpar =
      !acumular && !(owner_.FIndexImpressaoIndividual == -2 && owner_.FIndexImpressaoEventosIndividual > 1);
  Carregar(FastFileEvento, "EVENTO", "do");
  AjustarOpcoes();
  nfe::TRUViNFe* componente = owner_.RUViNFe();
  if (componente == nullptr) throw ERUViNFeDANFEFR("Propriedade RUViNFe não assinalada.");
  Evento = &componente->EventoNFe();
  CarregaDadosEventos();
  NFe = nullptr;
  if (ANFe != nullptr) {
    NFe = ANFe;
  } else {
    const std::string id =
        Evento->Evento().Items(owner_.FIndexImpressaoEventosIndividual - 1).InfEvento.id;
    const std::string chave = rtl::Copy(dfe::ChaveSemPrefixo(id), 7, 44);
    nfe::TNotasFiscais& notas = componente->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
      if (rtl::SameText(dfe::ChaveSemPrefixo(notas.Items(i).NFe().infNFe.ID), chave)) {
        NFe = &notas.Items(i).NFe();
        owner_.FIndexImpressaoIndividual = i + 1;
        break;
      }
    }
  }
  if (NFe != nullptr) {
    report_->SetVariable("PossuiNFe", "'S'");
    CarregaDadosNFe();
  }
  AjustarMargensPaginas();
  return report_->PrepareReport(limpar);
}

bool TRUViNFeFRClass::PrepareReportInutilizacao() {
  SetDataSetsToFrxReport();
  Carregar(FastFileInutilizacao, "INUTILIZAÇÃO", "de");
  AjustarOpcoes();
  nfe::TRUViNFe* componente = owner_.RUViNFe();
  if (componente == nullptr) throw ERUViNFeDANFEFR("Propriedade RUViNFe não assinalada.");
  Inutilizacao = &componente->InutNFe().RetInutNFe;
  CarregaDadosInutilizacao();
  AjustarMargensPaginas();
  return report_->PrepareReport(true);
}

void TRUViNFeFRClass::MostrarOuImprimir(const std::string& titulo) {
  report::TPdfOptions pdf;
  pdf.Title = titulo;
  pdf.Author = pdf.Creator = owner_.Sistema;
  if (owner_.MostraPreview) {
    report::Preview(report_->PreparedPages(), titulo, pdf);
    return;
  }
  report::TPrintOptions opcoes;
  opcoes.Printer = owner_.Impressora;
  opcoes.Copies = owner_.NumCopias();
  opcoes.Duplex = false;
  opcoes.JobTitle = titulo;
  report::Print(report_->PreparedPages(), opcoes, pdf);
}

void TRUViNFeFRClass::ImprimirDANFE(const nfe::TNFe* ANFe) {
  owner_.FIndexImpressaoIndividual = -1;
  if (PrepareReport(ANFe)) MostrarOuImprimir(kTituloDANFE);
}

void TRUViNFeFRClass::ImprimirDANFEResumido(const nfe::TNFe* ANFe) {
  if (PrepareReport(ANFe)) MostrarOuImprimir(kTituloDANFE);
}

void TRUViNFeFRClass::ImprimirEVENTO(const nfe::TNFe*) {
  if (PrepareReportEvento(nullptr)) MostrarOuImprimir(kTituloEvento);
}

void TRUViNFeFRClass::ImprimirINUTILIZACAO(const nfe::TNFe*) {
  if (PrepareReportInutilizacao()) MostrarOuImprimir(kTituloInutilizacao);
}

void TRUViNFeFRClass::ExportarPDF(rtl::TStream* stream, const std::string& nomePadrao,
                                  int sequencia, const std::string& assunto) {
  report::TPdfOptions pdf;
  pdf.Title = pdf.Subject = pdf.Keywords = assunto;
  pdf.Author = pdf.Creator = owner_.Sistema;
  if (stream != nullptr) {
    report_->PreparedPages().SaveToPDF(*stream, pdf);
    arquivoPDF_.clear();
    return;
  }
  std::string nome = rtl::Trim(owner_.NomeDocumento());
  const bool documento = !nome.empty();
  if (!documento) nome = nomePadrao;
  nome = rtl::NormalizePathDelimiters(nome);
  std::string pasta = rtl::ExtractFilePath(nome);
  if (pasta.empty()) pasta = rtl::IncludeTrailingPathDelimiter(owner_.PathPDF());
  nome = rtl::ExtractFileName(nome);
  // One request that writes several documents under one given name numbers them apart.
  if (documento && sequencia > 1) {
    const std::string ext = rtl::ExtractFileExt(nome);
    nome = nome.substr(0, nome.size() - ext.size()) + "-" + std::to_string(sequencia) + ext;
  }
  if (!rtl::ForceDirectories(pasta))
    throw ERUViNFeDANFEFR("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  const std::string arquivo = pasta + nome;
  report_->PreparedPages().SaveToPDF(arquivo, pdf);
  arquivoPDF_ = arquivo;
}

void TRUViNFeFRClass::ImprimirDANFEPDF(const nfe::TNFe* ANFe, rtl::TStream* AStream, int sequencia) {
  if (!PrepareReport(ANFe)) {
    arquivoPDF_.clear();
    return;
  }
  ExportarPDF(AStream, dfe::ChaveSemPrefixo(NFe->infNFe.ID) + "-nfe.pdf", sequencia, kTituloDANFE);
}

void TRUViNFeFRClass::ImprimirEVENTOPDF(const nfe::TNFe* ANFe, rtl::TStream* AStream, int sequencia) {
  if (!PrepareReportEvento(ANFe)) {
    arquivoPDF_.clear();
    return;
  }
  const std::string id =
      Evento->Evento().Items(owner_.FIndexImpressaoEventosIndividual - 1).InfEvento.id;
  ExportarPDF(AStream, dfe::ChaveSemPrefixo(id) + "-procEventoNFe.pdf", sequencia, kTituloEvento);
}

void TRUViNFeFRClass::ImprimirINUTILIZACAOPDF(const nfe::TNFe*, rtl::TStream* AStream) {
  if (!PrepareReportInutilizacao()) {
    arquivoPDF_.clear();
    return;
  }
  const nfe::TRUViNFe& c = *owner_.RUViNFe();
  ExportarPDF(AStream, dfe::ChaveSemPrefixo(c.InutNFe().ID) + "-procInutNFe.pdf", 1,
              kTituloInutilizacao);
}

}  // namespace printing
