#include "printing/nfse/danfse_rl.h"

#include <algorithm>

#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/report/print.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/base/textos_internal.h"
#include "printing/nfse/danfse_rl_internal.h"

namespace printing {

namespace {

constexpr const char* kAutorPDFRl = "Projeto RUVi";
constexpr const char* kCriadorPDF = "Quorvantix";

nfse::IRUViNFSeXProvider& ProviderDe(TRUViNFSeXDANFSeRL& d) {
  nfse::TRUViNFSeX* c = d.RUViNFSe();
  if (c == nullptr) throw nfse::ERUViNFSeException("Componente RUViNFSe não associado.");
  if (c->Provider() == nullptr) throw nfse::ERUViNFSeException(nfse::kNenhumProvedorSelecionado);
  return *c->Provider();
}

}  // namespace

TfrlXDANFSeRL::TfrlXDANFSeRL(TRUViNFSeXDANFSeRL& ADANFSe, nfse::TNFSe& ANFSe)
    : fpNFSe(&ANFSe), fpDANFSe(&ADANFSe), provider_(&ProviderDe(ADANFSe)) {
  quebra_ = provider_->GetConfigGeral().QuebradeLinha;
  RLNFSe_.Page = report::TPageSetup::A4();
  RLNFSe_.ShowProgress = false;
  RLNFSe_.Title = "DANFSe";
  RLPDFFilter1_.Options.Author = kAutorPDFRl;
  RLPDFFilter1_.Options.Creator = kCriadorPDF;
  dfe::TDFeReportFortes::AjustarMargem(RLNFSe_, ADANFSe);
  RLNFSe_.BeforePrint = [this](report::TReport&) {
    RLNFSe_.Title = "NFS-e: " + fpNFSe->Numero;
    dfe::TDFeReportFortes::AjustarMargem(RLNFSe_, *fpDANFSe);
    RLNFSeBeforePrint();
  };
}

TfrlXDANFSeRL::~TfrlXDANFSeRL() = default;

double TfrlXDANFSeRL::Largura() const {
  const double mm = 210 - fpDANFSe->MargemEsquerda - fpDANFSe->MargemDireita;
  return std::max(200.0, mm * report::kPixelsPerMm);
}

std::string TfrlXDANFSeRL::TrocarQuebra(const std::string& texto) const {
  if (quebra_.empty()) return texto;
  return rtl::StringReplace(texto, quebra_, "\n", rtl::rfReplaceAll);
}

std::unique_ptr<TfrlXDANFSeRL> TfrlXDANFSeRL::Criar(TLayoutDANFSe ALayout,
                                                    TRUViNFSeXDANFSeRL& d, nfse::TNFSe& n) {
  std::unique_ptr<TfrlXDANFSeRL> f;
  switch (ALayout) {
    case ldSimplISS:
      f = std::make_unique<TfrlXDANFSeRLSimplISS>(d, n);
      break;
    case ldISSnet:
      f = std::make_unique<TfrlXDANFSeRLISSnet>(d, n);
      break;
    case ldPadraoNacional:
      f = std::make_unique<TfrlXDANFSeRLPadraoNacional>(d, n);
      break;
    case ldRetrato:
      f = std::make_unique<TfrlXDANFSeRLRetrato>(d, n);
      break;
  }
  f->Construir();
  if (d.AlterarEscalaPadrao) report::Reescalar(f->RLNFSe_, d.NovaEscala / 96.0);
  return f;
}

void TfrlXDANFSeRL::Imprimir(TLayoutDANFSe ALayout, TRUViNFSeXDANFSeRL& d,
                             const std::vector<nfse::TNFSe*>& notas) {
  if (notas.empty()) return;
  std::vector<std::unique_ptr<TfrlXDANFSeRL>> forms;
  report::TCompositeReport cadeia;
  for (nfse::TNFSe* n : notas) {
    forms.push_back(Criar(ALayout, d, *n));
    forms.back()->InformarDadosDocumentoPDF();
    cadeia.Add(forms.back()->RLNFSe());
  }
  report::TReport& primeiro = forms.front()->RLNFSe();
  dfe::TDFeReportFortes::AjustarReport(primeiro, d);
  report::TPreparedPages& paginas = cadeia.Prepare();
  // The preview saves through the last form's filter.
  const report::TPdfOptions& pdf = forms.back()->RLPDFFilter1().Options;
  if (d.MostraPreview) {
    report::Preview(paginas, "DANFSe", pdf);
  } else {
    report::TPrintOptions opcoes = primeiro.PrintOptions;
    if (opcoes.JobTitle.empty()) opcoes.JobTitle = primeiro.Title;
    report::Print(paginas, opcoes, pdf);
  }
}

void TfrlXDANFSeRL::SalvarPDF(TLayoutDANFSe ALayout, TRUViNFSeXDANFSeRL& d, nfse::TNFSe& n,
                              const std::string& AFile) {
  std::unique_ptr<TfrlXDANFSeRL> f = Criar(ALayout, d, n);
  dfe::TDFeReportFortes::AjustarReport(f->RLNFSe(), d);
  dfe::TDFeReportFortes::AjustarFiltroPDF(f->RLPDFFilter1(), d, AFile);
  f->InformarDadosDocumentoPDF();
  f->RLPDFFilter1().Export(f->RLNFSe().Prepare());
}

void TfrlXDANFSeRL::SalvarPDF(TLayoutDANFSe ALayout, TRUViNFSeXDANFSeRL& d, nfse::TNFSe& n,
                              rtl::TStream& AStream) {
  std::unique_ptr<TfrlXDANFSeRL> f = Criar(ALayout, d, n);
  dfe::TDFeReportFortes::AjustarReport(f->RLNFSe(), d);
  dfe::TDFeReportFortes::AjustarFiltroStream(f->RLPDFFilter1(), d);
  f->RLPDFFilter1().Stream = &AStream;
  f->InformarDadosDocumentoPDF();
  f->RLPDFFilter1().Export(f->RLNFSe().Prepare());
}

const TTomadorConfig& TfrlXDANFSeRL::PreencherTomadorComum() {
  report::TReport& r = RLNFSe_;
  const nfse::TNFSe& n = *fpNFSe;
  fpDANFSe->SetDadosTomador(n);
  const TTomadorConfig& f = fpDANFSe->TomadorNota();
  const nfse::TDadosTomador& t = n.Tomador;
  banded::L(r, "rllTomaNome").Caption = t.RazaoSocial;
  const bool nif = !t.IdentificacaoTomador.Nif.empty();
  banded::L(r, "rllTomaCNPJ_c").Caption = nif ? "NIF:" : "CPF/CNPJ:";
  banded::L(r, "rllTomaCNPJ").Caption =
      nif ? t.IdentificacaoTomador.Nif : danfse::CNPJouCPF(t.IdentificacaoTomador.CpfCnpj);
  banded::L(r, "rllTomaInscMunicipal").Caption = f.InscricaoMunicipal;
  banded::L(r, "rllTomaInscEstadual").Caption = f.InscricaoEstadual;
  banded::L(r, "rllTomaEndereco").Caption = danfse::EnderecoTomador(t.Endereco, f);
  banded::L(r, "rllTomaComplemento").Caption = f.Complemento;
  banded::L(r, "rllTomaMunicipio").Caption = t.Endereco.xMunicipio;
  banded::L(r, "rllTomaUF").Caption = t.Endereco.UF;
  banded::L(r, "rllTomaTelefone").Caption = danfse::Fone(f.Fone);
  banded::L(r, "rllTomaEmail").Caption = f.Email;
  return f;
}

void TfrlXDANFSeRL::InformarDadosDocumentoPDF() {
  const nfse::TNFSe& n = *fpNFSe;
  report::TPdfOptions& o = RLPDFFilter1_.Options;
  o.Title = "NFSe - " + n.Numero;
  o.Keywords = "Número:" + n.Numero + "; Data de emissão: " + danfse::Data(n.DataEmissao) +
               "; Tomador: " + n.Tomador.RazaoSocial +
               "; CNPJ: " + n.Tomador.IdentificacaoTomador.CpfCnpj +
               "; Valor total: " + danfse::Moeda(n.Servico.Valores.ValorServicos);
}

// --- Texts ---------------------------------------------------------------------------------

namespace danfse {

report::TLabel& Campo(report::TBand& b, const std::string& nome, double l, double t, double wc,
                      double wv, const std::string& caption, double px, const std::string& fonte,
                      bool negrito) {
  banded::Rotulo(b, nome + "_c", l, t, wc, px + 3, caption, px, false, banded::THAlign::Left, 0,
                 fonte);
  return banded::Rotulo(b, nome, l + wc, t, wv, px + 3, "", px, negrito, banded::THAlign::Left, 0,
                        fonte);
}

void QRCode(report::TImage& imagem, const std::string& link) {
  imagem.Picture.Clear();
  imagem.Stretch = true;
  imagem.Center = true;
  imagem.Smooth = false;
  if (!link.empty()) imagem.Picture.LoadQRCode(link, 1);
}

bool Logo(report::TImage& imagem, const TRUViNFSeXDANFSeRL& d, double l, double t, double w,
          double h) {
  dfe::TDFeReportFortes::CarregarLogo(imagem, d.Logo);
  if (d.TamanhoLogoHeight != 0 || d.TamanhoLogoWidth != 0 || !d.ExpandeLogoMarca) return false;
  imagem.Left = l;
  imagem.Top = t;
  imagem.Width = w;
  imagem.Height = h;
  dfe::TDFeReportFortes::AjustarLogo(imagem, d.ExpandeLogoMarcaConfig());
  return true;
}

std::string Moeda(double v) { return dfe::FormatarNumero(",0.00", v); }

std::string Numero11(const std::string& numero) {
  int64_t v = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(numero), v)) v = 0;
  return rtl::IntToStrZero(v, 11);
}

std::string CEP(const std::string& cep) {
  std::string d = rtl::OnlyNumber(cep);
  if (d.empty()) return "";
  if (d.size() < 5) d = std::string(5 - d.size(), '0') + d;
  if (d.size() == 5)
    d += "000";
  else if (d.size() < 8)
    d = std::string(8 - d.size(), '0') + d;
  else
    d = d.substr(0, 8);
  return d.substr(0, 5) + "-" + d.substr(5, 3);
}

std::string Fone(const std::string& fone) { return dfe::FormatarFone(fone); }
std::string CNPJouCPF(const std::string& documento) { return dfe::FormatarCNPJouCPF(documento); }

std::string Data(double dt) { return rtl::FormatDateTime("dd/mm/yyyy", dt, Brasil()); }
std::string DataHora(double dt) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dt, Brasil()); }

std::string Competencia(double dt, bool completa) {
  if (dt <= 0) return "";
  return rtl::FormatDateTime(completa ? "dd/mm/yyyy" : "mm/yyyy", dt, Brasil());
}

std::string EnderecoPrestador(const TPrestadorConfig& p) {
  std::string l1 = rtl::Trim(p.Endereco);
  if (!rtl::Trim(p.Numero).empty()) l1 += ", " + rtl::Trim(p.Numero);
  l1 += " " + rtl::Trim(p.Complemento);
  std::string l2 = rtl::Trim(p.Bairro) + " - " + rtl::Trim(p.Municipio) + " - " + rtl::Trim(p.UF);
  if (!rtl::Trim(p.CEP).empty()) l2 += " CEP: " + CEP(p.CEP);
  std::string l3;
  if (!rtl::Trim(p.Fone).empty()) l3 = "Fone: " + Fone(p.Fone);
  l3 += " ";
  if (!rtl::Trim(p.EMail).empty()) l3 += "e-mail: " + rtl::Trim(p.EMail);
  return l1 + "\n" + l2 + "\n" + l3;
}

std::string EnderecoTomador(const nfse::TEndereco& e, const TTomadorConfig& emVigor) {
  if (e.Endereco.empty()) return rtl::Trim(emVigor.Endereco) + " - CEP: " + CEP(e.CEP);
  if (e.UF == "EX") return rtl::Trim(e.Endereco) + ", Pais: " + rtl::Trim(e.xPais);
  return rtl::Trim(e.Endereco) + ", " + rtl::Trim(e.Numero) + " - " + rtl::Trim(e.Bairro) +
         " - CEP: " + CEP(e.CEP);
}

std::string Aviso(const TRUViNFSeXDANFSeRL& d, const nfse::TNFSe& n) {
  if (d.Cancelada || n.NfseCancelamento.DataHora != 0 || n.SituacaoNfse == nfse::snCancelado ||
      n.StatusRps == nfse::srCancelado)
    return "NFS-e CANCELADA";
  if (d.Producao() == nfse::snNao) return "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  return "";
}

std::string LinhaCanhoto(const nfse::TNFSe& n) {
  return "Emissão:" + rtl::FormatDateTime("dd/mm/yy", n.DataEmissao, Brasil()) +
         "-Tomador:" + n.Tomador.RazaoSocial +
         "-Total:" + Moeda(n.Servico.Valores.ValorLiquidoNfse);
}

}  // namespace danfse

}  // namespace printing
