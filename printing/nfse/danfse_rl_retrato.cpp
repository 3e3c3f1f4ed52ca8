// The general (portrait) layout of the banded DANFSe: every provider but the national one,
// ISSnet and SimplISS.
#include <set>

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/base/textos_internal.h"
#include "printing/nfse/danfse_rl_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

constexpr const char* kFonteRlRetrato = "Times New Roman";
constexpr double kPxRlRetrato = 11;

report::TLabel& TextoRlRetrato(TBand& b, const std::string& nome, double l, double t, double w,
                      const std::string& texto, double px = kPxRlRetrato, bool negrito = false,
                      THAlign al = THAlign::Left) {
  return Rotulo(b, nome, l, t, w, px + 3, texto, px, negrito, al, 0, kFonteRlRetrato);
}

report::TLabel& Valor(TBand& b, const std::string& nome, double l, double t, double w,
                      THAlign al = THAlign::Left, double px = kPxRlRetrato) {
  return Rotulo(b, nome, l, t, w, px + 3, "", px, true, al, 0, kFonteRlRetrato);
}

}  // namespace

void TfrlXDANFSeRLRetrato::Construir() {
  report::TReport& r = RLNFSe();
  const double W = Largura();

  // 1. Page header.
  TBand& cab = r.AddBand(TBandType::PageHeader, "rlbCabecalho");
  cab.Borders.SetAll(true);
  cab.Height = 152;
  report::TImage& logo = Imagem(cab, "rliLogo", 4, 4, 120, 112);
  logo.Center = logo.Scaled = true;
  Memo(cab, "rlmPrefeitura", 130, 4, W - 345, 72, 16, true, THAlign::Center, 0, false, kFonteRlRetrato);
  TextoRlRetrato(cab, "rllTitulo", 130, 84, W - 345, "Nota Fiscal de Serviço Eletrônica - NFS-e", 14, true,
        THAlign::Center);
  const double xd = W - 205;
  TextoRlRetrato(cab, "rllNumNotaCaption", xd, 4, 200, "Número da Nota");
  Valor(cab, "rllNumNota", xd, 17, 200, THAlign::Left, 16);
  TextoRlRetrato(cab, "rllEmissaoCaption", xd, 38, 200, "Data e Hora de Emissão");
  Valor(cab, "rllEmissao", xd, 51, 200);
  TextoRlRetrato(cab, "rllCodigoCaption", xd, 68, 200, "");
  Valor(cab, "rllCodVerificacao", xd, 81, 200);
  danfse::Campo(cab, "rllCompetencia", 4, 120, 80, 80, "Competência:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(cab, "rllNumRps", 170, 120, 90, 100, "Num. RPS/Ser.:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(cab, "rllNFSeSubstituida", 365, 120, 150, 120, "Número NFSe substituída:", kPxRlRetrato,
                kFonteRlRetrato);
  TextoRlRetrato(cab, "rllPaginaCaption", W - 110, 120, 40, "Página");
  Folha(cab, "rllPagina", W - 70, 120, 64, 14, kPxRlRetrato, "{page}/{pages}").Font.Name = kFonteRlRetrato;
  danfse::Campo(cab, "rllMunicipioPrestacaoServico", 4, 135, 210, W - 220,
                "Município de Prestação do Serviço:", kPxRlRetrato, kFonteRlRetrato);

  // 2. Prestador.
  TBand& pr = r.AddBand(TBandType::Title, "rlbPrestador");
  pr.Borders.SetAll(true);
  pr.Height = 112;
  TextoRlRetrato(pr, "rllTituloPrestador", 0, 2, W, "PRESTADOR DE SERVIÇOS", 12, true, THAlign::Center);
  report::TImage& lp = Imagem(pr, "rliPrestLogo", 4, 16, 95, 93);
  lp.Center = lp.Scaled = true;
  danfse::Campo(pr, "rllPrestNome", 105, 18, 105, W - 215, "Nome/Razão Social:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(pr, "rllPrestCNPJ", 105, 33, 60, 150, "CPF/CNPJ:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(pr, "rllPrestInscMunicipal", 330, 33, 22, 140, "IM:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(pr, "rllPrestInscEstadual", 500, 33, 20, 140, "IE:", kPxRlRetrato, kFonteRlRetrato);
  Memo(pr, "rlmPrestEndereco", 105, 50, 525, 45, kPxRlRetrato, false, THAlign::Left, 0, true, kFonteRlRetrato);

  // 3. Tomador.
  TBand& to = r.AddBand(TBandType::Title, "rlbTomador");
  to.Borders.SetAll(true);
  to.Height = 104;
  TextoRlRetrato(to, "rllTituloTomador", 0, 2, W, "TOMADOR DE SERVIÇOS", 12, true, THAlign::Center);
  danfse::Campo(to, "rllTomaNome", 4, 18, 105, W - 115, "Nome/Razão Social:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaCNPJ", 4, 32, 60, 170, "CPF/CNPJ:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaInscMunicipal", 240, 32, 110, 120, "Inscrição Municipal:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaInscEstadual", 480, 32, 105, W - 590, "Inscrição Estadual:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaEndereco", 4, 46, 60, W - 70, "Endereço:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaComplemento", 4, 60, 80, W - 90, "Complemento:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaMunicipio", 4, 74, 60, 250, "Município:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaUF", 330, 74, 25, 40, "UF:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaTelefone", 420, 74, 60, W - 485, "Telefone:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(to, "rllTomaEmail", 4, 88, 45, W - 55, "e-mail:", kPxRlRetrato, kFonteRlRetrato);
  to.BeforePrint = [this](TBand&, bool&) { PreencherTomador(); };

  // 4-7. Description header, free description or items.
  TBand& hi = r.AddBand(TBandType::Title, "rlbHeaderItens");
  hi.Borders.SetAll(true);
  hi.Height = 18;
  TextoRlRetrato(hi, "rllDiscriminacaoCaption", 0, 2, W, "DISCRIMINAÇÃO DOS SERVIÇOS", 12, true, THAlign::Center);
  TBand& hd = r.AddBand(TBandType::Title, "rlbHeaderItensDetalhado");
  hd.Borders.Left = hd.Borders.Right = hd.Borders.Bottom = true;
  hd.Height = 16;
  const double cols[] = {4, W - 420, W - 340, W - 270, W - 170, W - 85};
  const char* titulos[] = {"Descrição", "Valor Unitário", "Qtde", "Valor do Serviço", "Base Cálc. (%)",
                           "Valor ISS"};
  for (int i = 0; i < 6; ++i)
    TextoRlRetrato(hd, "rllItemTitulo" + std::to_string(i), cols[i], 1, i == 0 ? W - 430 : 80, titulos[i], kPxRlRetrato, true,
          i == 0 ? THAlign::Left : THAlign::Right);
  TBand& it = r.AddBand(TBandType::Detail, "rlbItens");
  it.Borders.Left = it.Borders.Right = it.Borders.Bottom = true;
  it.Height = 20;
  Memo(it, "rlmDescricao", 4, 2, W - 8, 16, kPxRlRetrato, false, THAlign::Left, 0, true, kFonteRlRetrato);
  TBand& mestre = r.AddBand(TBandType::Detail, "rlbMestreItens");
  report::TSubDetail& sub = r.AddSubDetail(mestre);
  sub.NeedData = [this](int rec) {
    if (rec >= fpNFSe->Servico.ItemServico.Count()) return false;
    FNumItem = rec;
    return true;
  };
  TBand& is = sub.AddDetail("rlbItensServico");
  is.Borders.Left = is.Borders.Right = true;
  is.Height = 15;
  Memo(is, "rlmDescricaoItem", 4, 1, W - 430, 13, kPxRlRetrato, false, THAlign::Left, 0, true, kFonteRlRetrato);
  const char* nomes[] = {"", "rllValorUnitario", "rllQuantidade", "rllValorServico", "rllBaseCalculo",
                         "rllValorISS"};
  for (int i = 1; i < 6; ++i) Rotulo(is, nomes[i], cols[i], 1, 80, 13, "", kPxRlRetrato, false, THAlign::Right, 0, kFonteRlRetrato);
  is.BeforePrint = [this](TBand&, bool&) { PreencherItem(); };

  // 8. Service codes and the notice.
  TBand& cs = r.AddBand(TBandType::Summary, "rbCodServico");
  cs.Borders.SetAll(true);
  cs.Height = 112;
  Memo(cs, "rlmCodServico", 4, 2, W * 0.5, 70, kPxRlRetrato, false, THAlign::Left, 0, true, kFonteRlRetrato);
  report::TMemo& aviso = Memo(cs, "rllMsgTeste", W * 0.5 + 8, 4, W * 0.5 - 12, 104, 27, true, THAlign::Center,
                              0, false, kFonteRlRetrato);
  aviso.Font.Color = 0x808080;

  // 9. Values.
  TBand& va = r.AddBand(TBandType::Summary, "rlbISSQN");
  va.Borders.SetAll(true);
  va.Height = 222;
  TextoRlRetrato(va, "rllTituloConstCivil", 0, 2, W, "DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL", kPxRlRetrato, true,
        THAlign::Center);
  danfse::Campo(va, "rllCodObra", 4, 16, 85, 250, "Código da Obra:", kPxRlRetrato, kFonteRlRetrato);
  danfse::Campo(va, "rllCodART", 380, 16, 70, 250, "Código ART:", kPxRlRetrato, kFonteRlRetrato);
  Valor(va, "rllValorTotal", 0, 32, W, THAlign::Center, 12);
  TextoRlRetrato(va, "rllTributosFederais", 0, 50, W, "TRIBUTOS FEDERAIS", kPxRlRetrato, true, THAlign::Center);
  const char* federais[] = {"PIS (R$)", "COFINS (R$)", "IR (R$)", "INSS (R$)", "CSLL (R$)"};
  const char* nomesFed[] = {"rllValorPIS", "rllValorCOFINS", "rllValorIR", "rllValorINSS", "rllValorCSLL"};
  const double wf = W / 5;
  for (int i = 0; i < 5; ++i) {
    TextoRlRetrato(va, std::string(nomesFed[i]) + "_c", i * wf, 64, wf, federais[i], kPxRlRetrato, false, THAlign::Center);
    Valor(va, nomesFed[i], i * wf, 77, wf, THAlign::Center);
  }
  LinhaH(va, "rlsValores", 0, 93, W);
  const double wc = W / 3;
  TextoRlRetrato(va, "rllDetValores", 4, 96, wc - 8, "Detalhamento de Valores - Prestador dos Serviços", 10, true);
  TextoRlRetrato(va, "rllOutrasInfValores", wc + 4, 96, wc - 8, "Outras Informações", 10, true);
  TextoRlRetrato(va, "rllCalculoISSQN", 2 * wc + 4, 96, wc - 8, "Cálculo do ISSQN devido no Município", 10, true);
  auto par = [&](double x, int linha, const std::string& nome,
                 const std::string& caption) -> report::TLabel& {
    const double y = 112 + linha * 15;
    TextoRlRetrato(va, nome + "_c", x + 4, y, wc * 0.62, caption);
    return Valor(va, nome, x + wc * 0.62, y, wc * 0.38 - 8, THAlign::Right);
  };
  par(0, 0, "rllValorServicos1", "Valor dos Serviços");
  par(0, 1, "rllDescIncondicionado1", "(-) Desconto Incondicionado");
  par(0, 2, "rllDescCondicionado", "(-) Desconto Condicionado");
  par(0, 3, "rllRetencoesFederais", "(-) Retenções Federais");
  par(0, 4, "rllOutrasRetencoes", "(-) Outras Retenções");
  par(0, 5, "rllValorIssRetido", "(-) ISS Retido");
  report::TLabel& liquido = par(0, 6, "rllValorLiquido", "(=) Valor Líquido");
  liquido.Font.Size = PxParaPt(16);
  liquido.Height = 19;
  par(2 * wc, 0, "rllValorServicos2", "Valor dos Serviços");
  par(2 * wc, 1, "rllValorDeducoes", "(-) Deduções permitidas em Lei");
  par(2 * wc, 2, "rllDescIncondicionado2", "(-) Desconto Incondicionado");
  par(2 * wc, 3, "rllBaseCalc", "(=) Base de Cálculo");
  par(2 * wc, 4, "rllAliquota", "(x) Alíquota (%)");
  par(2 * wc, 5, "rllISSReter", "ISS a reter:");
  par(2 * wc, 6, "rllValorISS", "(=) Valor ISS");
  const double xo = wc + 4, wo = wc - 8;
  TextoRlRetrato(va, "rllNatOperacao_c", xo, 112, wo, "Natureza da Operação");
  Memo(va, "rlmNatOperacao", xo, 125, wo, 14, kPxRlRetrato, true, THAlign::Left, 0, false, kFonteRlRetrato);
  TextoRlRetrato(va, "rllRegimeEspecial_c", xo, 142, wo, "Regime Especial de Tributação");
  Valor(va, "rllRegimeEspecial", xo, 155, wo);
  TextoRlRetrato(va, "rllOpcaoSimples_c", xo, 172, wo * 0.6, "Opção Simples Nacional");
  Valor(va, "rllOpcaoSimples", xo + wo * 0.6, 172, wo * 0.4);
  TextoRlRetrato(va, "rllIncentivador_c", xo, 187, wo * 0.6, "Incentivador Cultural");
  Valor(va, "rllIncentivador", xo + wo * 0.6, 187, wo * 0.4);
  LinhaV(va, "rlsValores1", wc, 93, 129);
  LinhaV(va, "rlsValores2", 2 * wc, 93, 129);

  // 10. Other information, with the QR code of the link.
  TBand& oi = r.AddBand(TBandType::Summary, "rbOutrasInformacoes");
  oi.Borders.SetAll(true);
  oi.Height = 40;
  TextoRlRetrato(oi, "rllOutrasInformacoes", 4, 2, 300, "OUTRAS INFORMAÇÕES", kPxRlRetrato, true);
  Memo(oi, "rlmDadosAdicionais", 4, 16, W - 8, 20, kPxRlRetrato, false, THAlign::Left, 0, true, kFonteRlRetrato);
  Imagem(oi, "rliQRCode", 648, 3, 90, 90).Visible = false;
  oi.BeforePrint = [this](TBand&, bool&) { PreencherOutrasInformacoes(); };

  // 11. Print line.
  TBand& pl = r.AddBand(TBandType::Summary, "RLBand1");
  pl.Height = 12;
  Rotulo(pl, "rllDataHoraImpressao", 0, 1, W / 2, 10, "", 8, false, THAlign::Left, 0, kFonteRlRetrato);
  Rotulo(pl, "rllSistema", W / 2, 1, W / 2, 10, "", 8, false, THAlign::Right, 0, kFonteRlRetrato);

  // 12. Receipt stub.
  TBand& ca = r.AddBand(TBandType::Summary, "rlbCanhoto");
  ca.Borders.SetAll(true);
  ca.Height = 70;
  TextoRlRetrato(ca, "rllRecebemosDe", 4, 3, 90, "Recebi(emos) de");
  Valor(ca, "rllPrestNomeEnt", 94, 3, W - 300);
  TextoRlRetrato(ca, "rllServicos", 4, 18, W - 200,
        "os serviços constantes da Nota Fiscal Eletronica de Serviço  (NFSe) ao lado.");
  Rotulo(ca, "rllTomadorCanhoto", 4, 33, W - 200, 14, "", kPxRlRetrato, false, THAlign::Left, 0, kFonteRlRetrato);
  TextoRlRetrato(ca, "rllDataCanhoto", 4, 50, 40, "DATA");
  TextoRlRetrato(ca, "rllLinhaData", 44, 50, 180, "_______ / _______ / __________");
  TextoRlRetrato(ca, "rllAssinatura", 240, 50, W - 440, "Identificação e Assinatura do Recebedor", kPxRlRetrato, false,
        THAlign::Center);
  LinhaV(ca, "rlsCanhoto", W - 190, 0, 70);
  TextoRlRetrato(ca, "rllNumNotaCanhotoCaption", W - 185, 10, 180, "Número da Nota", kPxRlRetrato, false, THAlign::Center);
  Valor(ca, "rllNumNotaCanhoto", W - 185, 30, 180, THAlign::Center, 14);
  ca.BeforePrint = [this](TBand&, bool& imprimir) {
    PreencherOutrasInformacoes();
    imprimir = fpDANFSe->ImprimeCanhoto;
  };
}

void TfrlXDANFSeRLRetrato::RLNFSeBeforePrint() {
  report::TReport& r = RLNFSe();
  const nfse::TNFSe& n = *fpNFSe;
  TRUViNFSeXDANFSeRL& d = *fpDANFSe;
  nfse::IRUViNFSeXProvider& p = Provider();
  const nfse::TConfigGeral& cg = p.GetConfigGeral();
  const bool detalhar = cg.DetalharServico;
  Banda(r, "rlbItens").Visible = !detalhar;
  Banda(r, "rlbHeaderItensDetalhado").Visible = detalhar;
  Banda(r, "rlbMestreItens").Visible = detalhar;
  const bool nacional = d.Provedor() == nfse::proPadraoNacional;

  // Header.
  report::TImage& logo = I(r, "rliLogo");
  if (danfse::Logo(logo, d, 9, 9, 580, 130)) M(r, "rlmPrefeitura").Visible = false;
  M(r, "rlmPrefeitura").Caption = TrocarQuebra(d.Prefeitura);
  L(r, "rllNumNota").Caption = danfse::Numero11(n.Numero);
  L(r, "rllEmissao").Caption =
      rtl::HourOf(n.DataEmissao) != 0 ? danfse::DataHora(n.DataEmissao) : danfse::Data(n.DataEmissao);
  L(r, "rllCodigoCaption").Caption = nacional ? "Chave de Acesso:" : "Código de Verificação:";
  L(r, "rllCodVerificacao").Caption = n.CodigoVerificacao;
  L(r, "rllCompetencia").Caption = danfse::Competencia(n.Competencia, d.DataCompetenciaCompleta);
  L(r, "rllNumRps").Caption =
      n.IdentificacaoRps.Numero + (n.IdentificacaoRps.Serie.empty() ? "" : "/" + n.IdentificacaoRps.Serie);
  L(r, "rllNFSeSubstituida").Caption = n.NfseSubstituida;
  L(r, "rllMunicipioPrestacaoServico").Caption = n.Servico.MunicipioPrestacaoServico;
  L(r, "rllMunicipioPrestacaoServico").Visible = L(r, "rllMunicipioPrestacaoServico_c").Visible =
      cg.ImprimirLocalPrestServ;

  // Prestador and the stub's issuer and note lines.
  const TPrestadorConfig& pr = d.Prestador;
  dfe::TDFeReportFortes::CarregarLogo(I(r, "rliPrestLogo"), pr.Logo);
  L(r, "rllPrestNome").Caption = pr.RazaoSocial.empty() ? pr.NomeFantasia : pr.RazaoSocial;
  L(r, "rllPrestNomeEnt").Caption = L(r, "rllPrestNome").Caption;
  L(r, "rllPrestCNPJ").Caption = danfse::CNPJouCPF(pr.CNPJ);
  L(r, "rllPrestInscMunicipal").Caption = pr.InscricaoMunicipal;
  L(r, "rllPrestInscEstadual").Caption = pr.InscricaoEstadual;
  M(r, "rlmPrestEndereco").Caption = danfse::EnderecoPrestador(pr);
  L(r, "rllNumNotaCanhoto").Caption = danfse::Numero11(n.Numero);
  L(r, "rllTomadorCanhoto").Caption = danfse::LinhaCanhoto(n);

  // Description.
  M(r, "rlmDescricao").Caption = n.Servico.Discriminacao;

  // Service codes.
  std::string codigos;
  auto linha = [&codigos](const std::string& t) { codigos += (codigos.empty() ? "" : "\n") + t; };
  bool algumItem = false;
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const auto& item = n.Servico.ItemServico.Items(i);
    if (!rtl::Trim(item.ItemListaServico).empty() || !rtl::Trim(item.xItemListaServico).empty()) algumItem = true;
  }
  if (algumItem) {
    linha("Código Serviço:");
    std::set<std::string> listados;
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
      const auto& item = n.Servico.ItemServico.Items(i);
      if (rtl::Trim(item.ItemListaServico).empty() || !listados.insert(item.ItemListaServico).second) continue;
      linha("   " + item.ItemListaServico + " - " + item.xItemListaServico);
    }
  } else if (!n.Servico.xItemListaServico.empty()) {
    linha("Código Serviço:");
    linha("   " + n.Servico.ItemListaServico + " - " + n.Servico.xItemListaServico);
  }
  if (!n.Servico.CodigoNBS.empty()) linha("Código NBS: " + n.Servico.CodigoNBS);
  if (!d.Atividade.empty()) linha("Atividade: " + d.Atividade);
  if (!n.Servico.xCodigoTributacaoMunicipio.empty())
    linha("Cód. Tributação Município: " + n.Servico.xCodigoTributacaoMunicipio);
  if (!n.Servico.CodigoCnae.empty()) linha("Código CNAE: " + n.Servico.CodigoCnae);
  M(r, "rlmCodServico").Caption = codigos;

  // Values.
  const nfse::TValores& v = n.Servico.Valores;
  const std::string regime = p.RegimeEspecialTributacaoDescricao(n.RegimeEspecialTributacao);
  L(r, "rllRegimeEspecial").Caption = regime;
  L(r, "rllRegimeEspecial_c").Visible = !regime.empty();
  const std::string natureza = p.NaturezaOperacaoDescricao(n.NaturezaOperacao);
  M(r, "rlmNatOperacao").Caption = natureza;
  L(r, "rllNatOperacao_c").Visible = !natureza.empty();
  L(r, "rllOpcaoSimples").Caption = n.OptanteSN != nfse::osnNaoOptante
                                        ? "Sim"
                                        : p.SimNaoDescricao(n.OptanteSimplesNacional);
  L(r, "rllIncentivador").Caption = p.SimNaoDescricao(n.IncentivadorCultural);
  if (nacional) {
    L(r, "rllOpcaoSimples").Caption = nfse::OptanteSNDescricao(n.OptanteSN);
    M(r, "rlmNatOperacao").Visible = L(r, "rllNatOperacao_c").Visible = false;
    L(r, "rllIncentivador").Visible = L(r, "rllIncentivador_c").Visible = false;
  }
  L(r, "rllOpcaoSimples").Visible = L(r, "rllOpcaoSimples_c").Visible =
      cg.ImprimirOptanteSN && L(r, "rllOpcaoSimples").Visible;
  const bool obra = !n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.Art.empty();
  for (const char* nome : {"rllTituloConstCivil", "rllCodObra", "rllCodObra_c", "rllCodART", "rllCodART_c"})
    L(r, nome).Visible = obra;
  L(r, "rllCodObra").Caption = n.ConstrucaoCivil.CodigoObra;
  L(r, "rllCodART").Caption = n.ConstrucaoCivil.Art;
  L(r, "rllValorTotal").Caption =
      v.ValorTaxaTurismo > 0 ? "VALOR TOTAL DA NOTA + (Taxa Turismo " + danfse::Moeda(v.ValorTaxaTurismo) +
                                   ")" + " = R$ " + danfse::Moeda(v.ValorTotalNotaFiscal)
                             : "VALOR TOTAL DA NOTA = R$ " + danfse::Moeda(v.ValorTotalNotaFiscal);
  L(r, "rllValorPIS").Caption = danfse::Moeda(v.ValorPis);
  L(r, "rllValorCOFINS").Caption = danfse::Moeda(v.ValorCofins);
  L(r, "rllValorIR").Caption = danfse::Moeda(v.ValorIr);
  L(r, "rllValorINSS").Caption = danfse::Moeda(v.ValorInss);
  L(r, "rllValorCSLL").Caption = danfse::Moeda(v.ValorCsll);
  L(r, "rllValorServicos1").Caption = L(r, "rllValorServicos2").Caption = danfse::Moeda(v.ValorServicos);
  L(r, "rllDescIncondicionado1").Caption = L(r, "rllDescIncondicionado2").Caption =
      danfse::Moeda(v.DescontoIncondicionado);
  L(r, "rllDescCondicionado").Caption = danfse::Moeda(v.DescontoCondicionado);
  L(r, "rllRetencoesFederais").Caption = danfse::Moeda(v.RetencoesFederais);
  L(r, "rllOutrasRetencoes").Caption = danfse::Moeda(v.OutrasRetencoes);
  L(r, "rllValorIssRetido").Caption = danfse::Moeda(v.ValorIssRetido);
  L(r, "rllValorLiquido").Caption = danfse::Moeda(v.ValorLiquidoNfse);
  L(r, "rllValorDeducoes").Caption = danfse::Moeda(v.ValorDeducoes);
  L(r, "rllBaseCalc").Caption = danfse::Moeda(v.BaseCalculo);
  L(r, "rllAliquota").Caption = d.FormatarAliquota(v.Aliquota);
  L(r, "rllISSReter").Caption = p.SituacaoTributariaDescricao(v.IssRetido);
  L(r, "rllValorISS").Caption = danfse::Moeda(v.ValorIss);

  // Print and system lines.
  L(r, "rllDataHoraImpressao").Caption = "DATA / HORA DA IMPRESSÃO: " + danfse::DataHora(rtl::Now()) + " - " +
                                         d.Usuario;
  L(r, "rllDataHoraImpressao").Visible = !d.Usuario.empty();
  L(r, "rllSistema").Caption = "Desenvolvido por " + d.Sistema;
  L(r, "rllSistema").Visible = !d.Sistema.empty();
}

void TfrlXDANFSeRLRetrato::PreencherTomador() {
  PreencherTomadorComum();
  const std::string aviso = danfse::Aviso(*fpDANFSe, *fpNFSe);
  M(RLNFSe(), "rllMsgTeste").Caption = aviso;
  M(RLNFSe(), "rllMsgTeste").Visible = !aviso.empty();
}

void TfrlXDANFSeRLRetrato::PreencherItem() {
  report::TReport& r = RLNFSe();
  const auto& item = fpNFSe->Servico.ItemServico.Items(FNumItem);
  M(r, "rlmDescricaoItem").Caption = item.Descricao;
  L(r, "rllValorUnitario").Caption = danfse::Moeda(item.ValorUnitario);
  L(r, "rllQuantidade").Caption = danfse::Moeda(item.Quantidade);
  L(r, "rllValorServico").Caption = danfse::Moeda(item.ValorTotal);
  L(r, "rllBaseCalculo").Caption = danfse::Moeda(item.BaseCalculo);
  L(r, "rllValorISS").Caption = danfse::Moeda(item.ValorISS);
}

void TfrlXDANFSeRLRetrato::PreencherOutrasInformacoes() {
  report::TReport& r = RLNFSe();
  const nfse::TNFSe& n = *fpNFSe;
  const TRUViNFSeXDANFSeRL& d = *fpDANFSe;
  std::string texto;
  auto linha = [&texto](const std::string& t) { texto += (texto.empty() ? "" : "\n") + t; };
  if (n.Servico.MunicipioIncidencia != 0)
    linha("Cod/Municipio da incidencia do ISSQN: " + std::to_string(n.Servico.MunicipioIncidencia) + " / " +
          n.Servico.xMunicipioIncidencia);
  if (!d.OutrasInformacaoesImp.empty())
    linha(TrocarQuebra(d.OutrasInformacaoesImp));
  else if (!n.OutrasInformacoes.empty())
    linha(TrocarQuebra(n.OutrasInformacoes));
  if (!n.InformacoesComplementares.empty()) linha(TrocarQuebra(n.InformacoesComplementares));
  report::TMemo& memo = M(r, "rlmDadosAdicionais");
  memo.Caption = texto;
  report::TImage& qr = I(r, "rliQRCode");
  const bool link = !n.Link.empty();
  memo.Width = link ? 610 : Largura() - 8;
  qr.Visible = link;
  danfse::QRCode(qr, n.Link);
  Banda(r, "rbOutrasInformacoes").Height = link ? 96 : 40;
}

}  // namespace printing
