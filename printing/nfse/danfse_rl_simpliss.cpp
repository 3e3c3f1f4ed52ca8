// The SimplISS layout of the banded DANFSe: small captions beside bold values, a values grid
// with the service classification and the other information inside it.
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/base/textos_internal.h"
#include "printing/nfse/danfse_rl_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

constexpr const char* kFonte = "Times New Roman";
constexpr double kPx = 11;

report::TLabel& TextoRlSimpliss(TBand& b, const std::string& nome, double l, double t, double w,
                      const std::string& texto, bool negrito = false, THAlign al = THAlign::Left,
                      double px = kPx) {
  return Rotulo(b, nome, l, t, w, px + 3, texto, px, negrito, al, 0, kFonte);
}

report::TLabel& Campo(TBand& b, const std::string& nome, double l, double t, double wc, double wv,
                      const std::string& caption) {
  return danfse::Campo(b, nome, l, t, wc, wv, caption, kPx, kFonte);
}

constexpr double kAlturaValores = 240;
constexpr double kAlturaValoresObra = 272;
constexpr double kAlturaClassificacao = 28;

std::string DataHoraMinuto(double dt) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn", dt, Brasil()); }

}  // namespace

void TfrlXDANFSeRLSimplISS::Construir() {
  report::TReport& r = RLNFSe();
  const double W = Largura();

  // 1. Page header.
  TBand& cab = r.AddBand(TBandType::PageHeader, "rlbCabecalho");
  cab.Borders.SetAll(true);
  cab.Height = 96;
  report::TImage& logo = Imagem(cab, "rliLogo", 4, 4, 60, 60);
  logo.Center = logo.Scaled = true;
  Memo(cab, "rlmPrefeitura", 70, 4, W - 290, 44, kPx, true, THAlign::Center, 0, false, kFonte);
  TextoRlSimpliss(cab, "rllTitulo", 70, 52, W - 290, "NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-E", true, THAlign::Center, 13);
  const double xd = W - 210;
  TextoRlSimpliss(cab, "rllNumNotaCaption", xd, 4, 205, "Número da Nota Fiscal");
  TextoRlSimpliss(cab, "rllNumNota", xd, 17, 205, "", true, THAlign::Left, 14);
  Campo(cab, "rllSerie", xd, 36, 40, 160, "Série:");
  Campo(cab, "rllEmissao", xd, 50, 75, 125, "Data Emissão:");
  Campo(cab, "rllCodVerificacao", xd, 64, 75, 125, "Certificação:");
  TextoRlSimpliss(cab, "rllDadosPrestador", 0, 80, W, "DADOS DO PRESTADOR", true, THAlign::Center);

  // 2. Prestador.
  TBand& pr = r.AddBand(TBandType::Title, "rlbPrestador");
  pr.Borders.SetAll(true);
  pr.Height = 92;
  report::TImage& lp = Imagem(pr, "rliPrestLogo", 4, 4, 60, 60);
  lp.Center = lp.Scaled = true;
  Campo(pr, "rllPrestNome", 70, 4, 105, W - 180, "Nome/Razão Social:");
  Campo(pr, "rllPrestNomeFantasia", 70, 18, 85, W - 160, "Nome Fantasia:");
  Campo(pr, "rllPrestCNPJ", 70, 32, 60, 150, "CPF/CNPJ:");
  Campo(pr, "rllPrestInscMunicipal", 290, 32, 90, 120, "Insc. Municipal:");
  Campo(pr, "rllPrestInscEstadual", 510, 32, 85, W - 600, "Insc. Estadual:");
  Campo(pr, "rllPrestEndereco", 70, 46, 55, W - 130, "Endereço:");
  Campo(pr, "rllPrestComplemento", 70, 60, 45, 200, "Compl.:");
  Campo(pr, "rllPrestMunicipio", 330, 60, 60, 180, "Município:");
  Campo(pr, "rllPrestUF", 580, 60, 25, 40, "UF:");
  Campo(pr, "rllPrestEmail", 70, 74, 45, 300, "E-mail:");
  Campo(pr, "rllPrestTelefone", 430, 74, 55, W - 490, "Telefone:");

  // 3. Tomador.
  TBand& to = r.AddBand(TBandType::Title, "rlbTomador");
  to.Borders.SetAll(true);
  to.Height = 92;
  TextoRlSimpliss(to, "rllDadosTomador", 0, 2, W, "DADOS DO TOMADOR", true, THAlign::Center);
  Campo(to, "rllTomaNome", 4, 18, 105, W - 115, "Nome/Razão Social:");
  Campo(to, "rllTomaCNPJ", 4, 32, 60, 160, "CPF/CNPJ:");
  Campo(to, "rllTomaInscMunicipal", 250, 32, 90, 120, "Insc. Municipal:");
  Campo(to, "rllTomaInscEstadual", 480, 32, 85, W - 570, "Insc. Estadual:");
  Campo(to, "rllTomaEndereco", 4, 46, 55, W - 65, "Endereço:");
  Campo(to, "rllTomaComplemento", 4, 60, 45, 250, "Compl.:");
  Campo(to, "rllTomaMunicipio", 330, 60, 60, 180, "Município:");
  Campo(to, "rllTomaUF", 580, 60, 25, 40, "UF:");
  Campo(to, "rllTomaEmail", 4, 74, 45, 300, "E-mail:");
  Campo(to, "rllTomaTelefone", 430, 74, 55, W - 490, "Telefone:");
  to.BeforePrint = [this](TBand&, bool&) { PreencherTomador(); };

  // 4. Description header with the description and the notice.
  TBand& hi = r.AddBand(TBandType::ColumnHeader, "rlbHeaderItens");
  hi.Borders.SetAll(true);
  hi.Height = 206;
  TextoRlSimpliss(hi, "rllDiscriminacaoCaption", 0, 2, W, "DISCRIMINAÇÃO DO SERVIÇO", true, THAlign::Center);
  Memo(hi, "rlmDescricao", 4, 18, W - 8, 120, kPx, false, THAlign::Left, 0, false, kFonte);
  report::TMemo& aviso = Memo(hi, "rllMsgTeste", 4, 140, W - 8, 64, 27, true, THAlign::Center, 0, false, kFonte);
  aviso.Font.Color = 0x808080;

  // 5-7. Items.
  TBand& hd = r.AddBand(TBandType::Title, "rlbHeaderItensDetalhado");
  hd.Borders.Left = hd.Borders.Right = hd.Borders.Bottom = true;
  hd.Height = 16;
  const double cols[] = {4, W - 400, W - 300, W - 200, W - 100};
  const char* titulos[] = {"Item", "Tributável", "Qtde", "Vl.Unitário R$", "Total R$"};
  for (int i = 0; i < 5; ++i)
    TextoRlSimpliss(hd, "rllItemTitulo" + std::to_string(i), cols[i], 1, i == 0 ? W - 410 : 95, titulos[i], true,
          i == 0 ? THAlign::Left : THAlign::Right);
  TBand& mestre = r.AddBand(TBandType::Detail, "rlbMestreItens");
  report::TSubDetail& sub = r.AddSubDetail(mestre);
  sub.NeedData = [this](int rec) {
    if (rec >= fpNFSe->Servico.ItemServico.Count()) return false;
    FNumItem = rec;
    return true;
  };
  TBand& is = sub.AddDetail("subItens");
  is.Borders.Left = is.Borders.Right = true;
  is.Height = 15;
  Memo(is, "rlmDescricaoItem", 4, 1, W - 410, 13, kPx, false, THAlign::Left, 0, true, kFonte);
  const char* nomes[] = {"", "rllTributavel", "rllQuantidade", "rllValorUnitario", "rllValorTotal"};
  for (int i = 1; i < 5; ++i) Rotulo(is, nomes[i], cols[i], 1, 95, 13, "", kPx, false, THAlign::Right, 0, kFonte);
  is.BeforePrint = [this](TBand&, bool&) {
    report::TReport& rr = RLNFSe();
    auto& item = fpNFSe->Servico.ItemServico.Items(FNumItem);
    if (item.ValorTotal == 0) item.ValorTotal = item.Quantidade * item.ValorUnitario;
    M(rr, "rlmDescricaoItem").Caption = item.Descricao;
    L(rr, "rllTributavel").Caption = item.Tributavel == nfse::snSim ? "Sim" : "Não";
    L(rr, "rllQuantidade").Caption = danfse::Moeda(item.Quantidade);
    L(rr, "rllValorUnitario").Caption = danfse::Moeda(item.ValorUnitario);
    L(rr, "rllValorTotal").Caption = danfse::Moeda(item.ValorTotal);
  };
  TBand& it = r.AddBand(TBandType::Detail, "rlbItens");
  it.Height = 0;

  // 8. Values.
  TBand& va = r.AddBand(TBandType::Summary, "rlbISSQN");
  va.Borders.SetAll(true);
  va.AutoExpand = false;
  va.Height = kAlturaValores;
  const double c = W / 4;
  auto celula = [&](int col, double y, const std::string& nome, const std::string& caption, bool negrito = false) {
    TextoRlSimpliss(va, nome + "_c", col * c + 4, y, c - 8, caption, false, THAlign::Left, 9);
    TextoRlSimpliss(va, nome, col * c + 4, y + 11, c - 8, "", negrito, THAlign::Right);
  };
  celula(0, 2, "rllValorTributavel", "Valor Tributável");
  celula(1, 2, "rllValorNaoTributavel", "Valor não Tributável");
  celula(2, 2, "rllValorServicos", "VALOR BRUTO DA NOTA", true);
  celula(3, 2, "rllValorDeducoes", "Valor Total Deduções");
  celula(0, 28, "rllDescIncondicionado", "Desconto Incondicionado");
  celula(1, 28, "rllDescCondicionado", "Desconto Condicionado");
  celula(2, 28, "rllBaseCalc", "Base de Cálculo");
  celula(3, 28, "rllAliquota", "Alíquota");
  celula(0, 54, "rllValorISS", "Valor do ISS");
  celula(1, 54, "rllValorPIS", "PIS (R$)");
  celula(2, 54, "rllValorCOFINS", "COFINS (R$)");
  celula(3, 54, "rllValorINSS", "INSS (R$)");
  celula(0, 80, "rllValorIR", "IR (R$)");
  celula(1, 80, "rllValorCSLL", "CSLL (R$)");
  celula(2, 80, "rllOutrasRetencoes", "Outras Retenções");
  celula(3, 80, "rllValorLiquido", "VALOR LÍQUIDO DA NOTA", true);
  LinhaH(va, "rlsValores", 0, 106, W);
  TextoRlSimpliss(va, "rllEnquadramento", 4, 108, W / 2 - 8, "ENQUADRAMENTO DO SERVIÇO", true);
  TextoRlSimpliss(va, "rllClassificacaoCaption", W / 2 + 4, 108, W / 2 - 8, "OUTRAS INFORMAÇÕES", true);
  Memo(va, "rlmClassificacao", W / 2 + 4, 122, W / 2 - 8, kAlturaClassificacao, 9, false, THAlign::Left, 0, false,
       kFonte);
  const double wl = W / 4 - 4;
  auto par = [&](int col, int linha, const std::string& nome, const std::string& caption) {
    Campo(va, nome, 4 + col * (W / 4), 122 + linha * 14, 112, wl - 112, caption);
  };
  par(0, 0, "rllCompetencia", "Mês de Competência:");
  par(0, 1, "rllLocalRecolhimento", "Local Recolhimento:");
  par(0, 2, "rllRecolhimento", "Recolhimento:");
  par(0, 3, "rllTributacao", "Tributação:");
  par(0, 4, "rllIncentivador", "Incentivador Cultural:");
  par(0, 5, "rllOpcaoSimples", "Opção Simples Nacional:");
  par(0, 6, "rllCNAE", "CNAE:");
  par(1, 0, "rllNatOperacao", "Nat.Operação:");
  par(1, 1, "rllDataGeracao", "Data Geração:");
  par(1, 2, "rllNumRps", "Nº RPS:");
  par(1, 3, "rllSerieRps", "Série RPS:");
  par(1, 4, "rllNFSeSubstituida", "NFSe Substituída:");
  Campo(va, "rllImpressoEm", W / 2 + 4, 190, 65, W / 2 - 160, "Impresso em");
  TextoRlSimpliss(va, "rllPaginaCaption", W - 80, 190, 35, "Página");
  Folha(va, "rllPagina", W - 45, 190, 40, 14, kPx, "{page}/{pages}").Font.Name = kFonte;
  TextoRlSimpliss(va, "rllSistema", W / 2 + 4, 204, W / 2 - 8, "", false, THAlign::Right, 8);
  LinhaH(va, "rlsConstrucao", 0, 238, W);
  TextoRlSimpliss(va, "rllTituloConstCivil", 0, 240, W, "DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL", true, THAlign::Center);
  Campo(va, "rllCodObra", 4, 254, 85, 250, "Código da Obra:");
  Campo(va, "rllCodART", 380, 254, 70, 250, "Código ART:");

  // 9. Observations, with the QR code of the link.
  TBand& oi = r.AddBand(TBandType::Summary, "rbOutrasInformacoes");
  oi.Borders.SetAll(true);
  oi.Height = 40;
  TextoRlSimpliss(oi, "rllObservacoes", 4, 2, 200, "Observações:", true);
  Memo(oi, "rlmDadosAdicionais", 4, 16, W - 8, 20, kPx, false, THAlign::Left, 0, true, kFonte);
  Imagem(oi, "rliQRCode", 648, 3, 90, 90).Visible = false;
  oi.BeforePrint = [this](TBand&, bool&) { PreencherObservacoes(); };

  // 10. Receipt stub.
  TBand& ca = r.AddBand(TBandType::Summary, "rlbCanhoto");
  ca.Borders.SetAll(true);
  ca.Height = 64;
  TextoRlSimpliss(ca, "rllRecebemosDe", 4, 3, 90, "Recebi(emos) de");
  TextoRlSimpliss(ca, "rllPrestNomeEnt", 94, 3, W - 300, "", true);
  TextoRlSimpliss(ca, "rllServicos", 4, 18, W - 210, "os serviços constantes da Nota Fiscal de Serviço Eletrônica.");
  TextoRlSimpliss(ca, "rllLinhaData", 4, 36, 180, "_______ / _______ / __________");
  TextoRlSimpliss(ca, "rllDataCanhoto", 4, 48, 180, "Data", false, THAlign::Center);
  TextoRlSimpliss(ca, "rllAssinaturaLinha", 220, 36, W - 440, "________________________________________", false,
        THAlign::Center);
  TextoRlSimpliss(ca, "rllAssinatura", 220, 48, W - 440, "Assinatura do Recebedor", false, THAlign::Center);
  LinhaV(ca, "rlsCanhoto", W - 200, 0, 64);
  TextoRlSimpliss(ca, "rllNumNotaCanhotoCaption", W - 195, 3, 190, "NÚMERO DA NOTA FISCAL", false, THAlign::Center);
  TextoRlSimpliss(ca, "rllNumNotaCanhoto", W - 195, 16, 190, "", true, THAlign::Center);
  TextoRlSimpliss(ca, "rllCertificacaoCaption", W - 195, 32, 190, "Certificação", false, THAlign::Center);
  TextoRlSimpliss(ca, "rllCodVerificacaoCanhoto", W - 195, 45, 190, "", true, THAlign::Center);
  ca.BeforePrint = [this](TBand&, bool& imprimir) {
    PreencherObservacoes();
    imprimir = fpDANFSe->ImprimeCanhoto;
  };
}

void TfrlXDANFSeRLSimplISS::RLNFSeBeforePrint() {
  report::TReport& r = RLNFSe();
  const nfse::TNFSe& n = *fpNFSe;
  TRUViNFSeXDANFSeRL& d = *fpDANFSe;
  nfse::IRUViNFSeXProvider& p = Provider();
  // This layout follows the component's own switch.
  const bool detalhar = d.DetalharServico;
  Banda(r, "rlbHeaderItensDetalhado").Visible = Banda(r, "rlbMestreItens").Visible = detalhar;
  Banda(r, "rlbItens").Visible = !detalhar;

  // Header.
  if (danfse::Logo(I(r, "rliLogo"), d, 9, 15, 580, 60)) M(r, "rlmPrefeitura").Visible = false;
  M(r, "rlmPrefeitura").Caption = TrocarQuebra(d.Prefeitura);
  L(r, "rllNumNota").Caption = danfse::Numero11(n.Numero);
  L(r, "rllSerie").Caption = "E";
  L(r, "rllEmissao").Caption = DataHoraMinuto(n.DataEmissao);
  L(r, "rllCodVerificacao").Caption = n.CodigoVerificacao;
  L(r, "rllCompetencia").Caption = danfse::Competencia(n.Competencia, d.DataCompetenciaCompleta);
  L(r, "rllNumRps").Caption = n.IdentificacaoRps.Numero;
  L(r, "rllNFSeSubstituida").Caption = n.NfseSubstituida;
  L(r, "rllLocalRecolhimento").Caption = n.Servico.MunicipioPrestacaoServico;

  // Prestador.
  const TPrestadorConfig& pr = d.Prestador;
  dfe::TDFeReportFortes::CarregarLogo(I(r, "rliPrestLogo"), pr.Logo);
  L(r, "rllPrestNome").Caption = L(r, "rllPrestNomeEnt").Caption = pr.RazaoSocial;
  L(r, "rllPrestNomeFantasia").Caption = pr.NomeFantasia;
  L(r, "rllPrestCNPJ").Caption = danfse::CNPJouCPF(pr.CNPJ);
  L(r, "rllPrestInscMunicipal").Caption = pr.InscricaoMunicipal;
  L(r, "rllPrestInscEstadual").Caption = pr.InscricaoEstadual;
  std::string endereco = rtl::Trim(pr.Endereco);
  if (!rtl::Trim(pr.Numero).empty()) endereco += ", " + rtl::Trim(pr.Numero);
  endereco += " " + rtl::Trim(pr.Bairro) + " - ";
  if (!rtl::Trim(pr.CEP).empty()) endereco += " CEP: " + danfse::CEP(pr.CEP);
  L(r, "rllPrestEndereco").Caption = endereco;
  L(r, "rllPrestComplemento").Caption = rtl::Trim(pr.Complemento);
  L(r, "rllPrestMunicipio").Caption = rtl::Trim(pr.Municipio);
  L(r, "rllPrestUF").Caption = rtl::Trim(pr.UF);
  L(r, "rllPrestEmail").Caption = rtl::Trim(pr.EMail);
  L(r, "rllPrestTelefone").Caption = pr.Fone.empty() ? "" : danfse::Fone(pr.Fone);
  L(r, "rllNumNotaCanhoto").Caption = danfse::Numero11(n.Numero);
  L(r, "rllCodVerificacaoCanhoto").Caption = n.CodigoVerificacao;

  // Description and notice.
  M(r, "rlmDescricao").Caption = n.Servico.Discriminacao;
  const std::string aviso = danfse::Aviso(d, n);
  M(r, "rllMsgTeste").Caption = aviso;
  M(r, "rllMsgTeste").Visible = !aviso.empty();

  // Values.
  const nfse::TValores& v = n.Servico.Valores;
  L(r, "rllValorTributavel").Caption = danfse::Moeda(v.BaseCalculo);
  L(r, "rllValorNaoTributavel").Caption = "0,00";
  L(r, "rllValorServicos").Caption = danfse::Moeda(v.ValorServicos);
  L(r, "rllValorDeducoes").Caption = danfse::Moeda(v.ValorDeducoes);
  L(r, "rllDescIncondicionado").Caption = danfse::Moeda(v.DescontoIncondicionado);
  L(r, "rllDescCondicionado").Caption = danfse::Moeda(v.DescontoCondicionado);
  L(r, "rllBaseCalc").Caption = danfse::Moeda(v.BaseCalculo);
  L(r, "rllAliquota").Caption = d.FormatarAliquota(v.Aliquota);
  L(r, "rllValorISS").Caption = danfse::Moeda(v.ValorIss);
  L(r, "rllValorPIS").Caption = danfse::Moeda(v.ValorPis);
  L(r, "rllValorCOFINS").Caption = danfse::Moeda(v.ValorCofins);
  L(r, "rllValorINSS").Caption = danfse::Moeda(v.ValorInss);
  L(r, "rllValorIR").Caption = danfse::Moeda(v.ValorIr);
  L(r, "rllValorCSLL").Caption = danfse::Moeda(v.ValorCsll);
  L(r, "rllOutrasRetencoes").Caption = danfse::Moeda(v.OutrasRetencoes);
  L(r, "rllValorLiquido").Caption = danfse::Moeda(v.ValorLiquidoNfse);
  const std::string natureza = p.NaturezaOperacaoDescricao(n.NaturezaOperacao);
  L(r, "rllNatOperacao").Caption = natureza;
  L(r, "rllNatOperacao_c").Visible = !natureza.empty();
  L(r, "rllTributacao").Caption = p.RegimeEspecialTributacaoDescricao(n.RegimeEspecialTributacao);
  L(r, "rllOpcaoSimples").Caption = p.SimNaoDescricao(n.OptanteSimplesNacional);
  L(r, "rllIncentivador").Caption = p.SimNaoDescricao(n.IncentivadorCultural);
  L(r, "rllCNAE").Caption = n.Servico.CodigoCnae;
  L(r, "rllDataGeracao").Caption = DataHoraMinuto(n.DataEmissao);
  L(r, "rllSerieRps").Caption = n.IdentificacaoRps.Serie;
  L(r, "rllRecolhimento").Caption = v.IssRetido == nfse::stRetencao       ? "Com Retenção"
                                    : v.IssRetido == nfse::stNormal       ? "Sem Retenção"
                                    : v.IssRetido == nfse::stSubstituicao ? "Substituição"
                                                                          : "";
  const std::string agora = DataHoraMinuto(rtl::Now());
  L(r, "rllImpressoEm").Caption = d.Usuario.empty() ? agora : agora + "   USUÁRIO: " + d.Usuario;
  L(r, "rllSistema").Caption = d.Sistema.empty() ? "" : "Desenvolvido por " + d.Sistema + " " + d.Site;

  // Service classification.
  report::TMemo& cl = M(r, "rlmClassificacao");
  L(r, "rllClassificacaoCaption").Visible = false;
  L(r, "rllClassificacaoCaption").Caption = "OUTRAS INFORMAÇÕES";
  cl.Caption.clear();
  cl.Height = kAlturaClassificacao;
  if (!n.Servico.xItemListaServico.empty()) {
    L(r, "rllClassificacaoCaption").Visible = true;
    if (!d.Atividade.empty()) cl.Caption = "Atividade: " + d.Atividade + "\n";
    cl.Caption += n.Servico.ItemListaServico + " - " + n.Servico.xItemListaServico;
    cl.Height = static_cast<int>(kAlturaClassificacao * 2.5);
  } else if (!d.Atividade.empty()) {
    L(r, "rllClassificacaoCaption").Caption = "Atividade:";
    L(r, "rllClassificacaoCaption").Visible = true;
    cl.Caption = d.Atividade;
  }

  // Construction.
  const bool obra = !n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.Art.empty();
  S(r, "rlsConstrucao").Visible = obra;
  for (const char* nome : {"rllTituloConstCivil", "rllCodObra", "rllCodObra_c", "rllCodART", "rllCodART_c"})
    L(r, nome).Visible = obra;
  L(r, "rllCodObra").Caption = n.ConstrucaoCivil.CodigoObra;
  L(r, "rllCodART").Caption = n.ConstrucaoCivil.Art;
  Banda(r, "rlbISSQN").Height = obra ? kAlturaValoresObra : kAlturaValores;
}

void TfrlXDANFSeRLSimplISS::PreencherTomador() {
  const TTomadorConfig& f = PreencherTomadorComum();
  // This layout has no foreign form of the address.
  const nfse::TEndereco& e = fpNFSe->Tomador.Endereco;
  L(RLNFSe(), "rllTomaEndereco").Caption =
      !e.Endereco.empty() ? rtl::Trim(e.Endereco) + ", " + rtl::Trim(e.Numero) + " - " + rtl::Trim(e.Bairro) +
                                " - CEP: " + danfse::CEP(e.CEP)
                          : rtl::Trim(f.Endereco) + " - CEP: " + danfse::CEP(e.CEP);
}

void TfrlXDANFSeRLSimplISS::PreencherObservacoes() {
  report::TReport& r = RLNFSe();
  const nfse::TNFSe& n = *fpNFSe;
  const TRUViNFSeXDANFSeRL& d = *fpDANFSe;
  std::string texto = !n.OutrasInformacoes.empty() ? TrocarQuebra(n.OutrasInformacoes)
                                                   : TrocarQuebra(d.OutrasInformacaoesImp);
  if (!n.InformacoesComplementares.empty())
    texto += (texto.empty() ? "" : "\n") + TrocarQuebra(n.InformacoesComplementares);
  report::TMemo& memo = M(r, "rlmDadosAdicionais");
  memo.Caption = texto;
  report::TImage& qr = I(r, "rliQRCode");
  const bool link = !n.Link.empty();
  memo.Width = link ? 643 - 8 : Largura() - 8;
  qr.Visible = link;
  danfse::QRCode(qr, n.Link);
  Banda(r, "rbOutrasInformacoes").Height = link ? 96 : 40;
}

}  // namespace printing
