// The portrait DANFSe of the older NFS-e component: an A4 page per note with the city-hall
// header, the issuer and the taker, the service description or its items, the values and
// taxes, the other information with the note's QR code, and the optional receipt stub.
#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/report/report.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/nfse_legacy/danfse_formatos.h"
#include "printing/nfse_legacy/danfse_rl.h"
#include "printing/nfse_legacy/danfse_rl_class.h"

namespace printing {

namespace {

using banded::Banda;
using banded::I;
using banded::L;
using banded::M;
using nfse_legacy::TNFSe;
using report::TBand;
using report::TBandType;
using report::THAlign;
using report::TReport;

constexpr const char* kFonteRlRetratoRlRetrato = "Times New Roman";
constexpr double kLarguraRlRetrato = 752;  // the flow between the margins of an A4 page, pixels
constexpr uint32_t kCinza = 0x999999;

report::TLabel& TituloRlRetrato(TBand& b, const std::string& nome, double l, double t, double w, const std::string& texto) {
  return banded::Rotulo(b, nome, l, t, w, 16, texto, 13, true, THAlign::Center, 0, kFonteRlRetratoRlRetrato);
}
report::TLabel& Legenda(TBand& b, const std::string& nome, double l, double t, double w, const std::string& texto,
                        THAlign al = THAlign::Left) {
  return banded::Rotulo(b, nome, l, t, w, 14, texto, 11, false, al, 0, kFonteRlRetratoRlRetrato);
}
report::TLabel& ValorRlRetrato(TBand& b, const std::string& nome, double l, double t, double w,
                      THAlign al = THAlign::Left, double px = 11) {
  return banded::Rotulo(b, nome, l, t, w, px + 3, "", px, true, al, 0, kFonteRlRetratoRlRetrato);
}
void Moldura(TBand& b) { b.Borders.SetAll(true); }

std::string DinheiroRlRetrato(rtl::Currency v) { return rtl::FormatCurr(",0.00", v); }
std::string DinheiroBr(rtl::Currency v) { return rtl::FormatCurr(",0.00", v, rtl::TFormatSettings::Brazil()); }

// Every occurrence of the marker, in any letter case, made a line break.
std::string Quebrar(const std::string& texto, const std::string& marcador) {
  if (marcador.empty()) return texto;
  return rtl::StringReplace(texto, marcador, "\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
}

std::string SimNao(nfse_legacy::TnfseSimNao v) { return v == nfse_legacy::snSim ? "Sim" : "Não"; }

// The QR text of the other-information box: the link from its first "http://" (else
// "https://"), else the other information from its first "http://"; "" for none.
std::string ConteudoQRCode(const TNFSe& n) {
  const std::string link = rtl::LowerCase(n.Link);
  std::size_t p = link.find("http://");
  if (p == std::string::npos) p = link.find("https://");
  if (p != std::string::npos) return rtl::Trim(n.Link.substr(p));
  p = rtl::LowerCase(n.OutrasInformacoes).find("http://");
  if (p != std::string::npos) return rtl::Trim(n.OutrasInformacoes.substr(p));
  return "";
}

struct TMontagem {
  TReport& r;
  TNFSe& n;
  TRUViNFSeDANFSeRL& d;
  std::string quebra;

  void Cabecalho() {
    TBand& b = r.AddBand(TBandType::PageHeader, "rlbCabecalho");
    b.Height = 154;
    b.AutoExpand = false;
    Moldura(b);
    report::TImage& logo = banded::Imagem(b, "rliLogo", 4, 4, 120, 112);
    logo.Scaled = logo.Center = true;
    banded::Memo(b, "rlmPrefeitura", 130, 4, 420, 82, 16, true, THAlign::Center, 0, false, kFonteRlRetratoRlRetrato);
    banded::Rotulo(b, "rllTitulo", 130, 90, 420, 26, "Nota Fiscal de Serviço Eletrônica - NFS-e", 19, true,
                   THAlign::Center, 0, kFonteRlRetratoRlRetrato);
    banded::LinhaV(b, "rlsCabecalhoV", 556, 0, 116);
    Legenda(b, "rllNumNFTit", 562, 4, 174, "Número da Nota");
    ValorRlRetrato(b, "rllNumNF0", 562, 18, 174, THAlign::Left, 16);
    Legenda(b, "rllEmissaoTit", 562, 42, 174, "Data e Hora de Emissão");
    ValorRlRetrato(b, "rllEmissao", 562, 56, 174);
    Legenda(b, "rllCodVerificacaoTit", 562, 76, 174, "Código de Verificação");
    ValorRlRetrato(b, "rllCodVerificacao", 562, 90, 174);
    banded::LinhaH(b, "rlsCabecalhoH", 0, 116, kLarguraRlRetrato);
    Legenda(b, "rllCompetenciaTit", 4, 120, 80, "Competência:");
    ValorRlRetrato(b, "rllCompetencia", 84, 120, 80);
    Legenda(b, "rllNumeroRpsTit", 170, 120, 90, "Número do RPS:");
    ValorRlRetrato(b, "rllNumeroRps", 262, 120, 110);
    Legenda(b, "rllNFSeSubstituidaTit", 380, 120, 150, "Número NFSe substituída:");
    ValorRlRetrato(b, "rllNFSeSubstituida", 532, 120, 200);
    Legenda(b, "rllMunicipioTit", 4, 136, 200, "Município de Prestação do Serviço:");
    ValorRlRetrato(b, "rllMunicipioPrestacaoServico", 206, 136, 380);
    Legenda(b, "rllPaginaTit", 600, 136, 40, "Página");
    banded::Folha(b, "rllPagina", 642, 136, 94, 14, 11, "{page}/{pages}").Font.Name = kFonteRlRetratoRlRetrato;
    b.BeforePrint = [this](TBand&, bool&) {
      report::TImage& logo = I(r, "rliLogo");
      logo.Visible = !rtl::Trim(d.Logo).empty() && dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo);
      M(r, "rlmPrefeitura").Caption = rtl::StringReplace(d.Prefeitura, ";", "\n", rtl::rfReplaceAll);
      L(r, "rllNumNF0").Caption = NumeroNota(n.Numero);
      L(r, "rllEmissao").Caption = rtl::FormatDateTime("dd/mm/yyyy hh:nn", n.DataEmissao);
      L(r, "rllCodVerificacao").Caption = n.CodigoVerificacao;
      L(r, "rllCompetencia").Caption = Competencia(n.Competencia);
      L(r, "rllNumeroRps").Caption = n.IdentificacaoRps.Numero;
      L(r, "rllNFSeSubstituida").Caption = n.NfseSubstituida;
      L(r, "rllMunicipioPrestacaoServico").Caption =
          nfse_legacy::CodIBGEToCidade(rtl::StrToIntDef(rtl::Trim(n.Servico.CodigoMunicipio), 0));
    };
  }

  static std::string Ou(const std::string& v, const std::string& reserva) { return v.empty() ? reserva : v; }

  std::string EnderecoCompleto(const nfse_legacy::TEndereco& e) const {
    return rtl::Trim(e.Endereco) + ", " + rtl::Trim(e.Numero) + " - " + rtl::Trim(e.Bairro) + " - CEP: " +
           FormatarCEPTexto(e.CEP);
  }

  // Rows of a party's box: name, document, registrations, address, complement, telephone,
  // municipality, state, e-mail.
  void Parte(TBand& b, const std::string& p, double x, bool inscEstadual) {
    const double w = kLarguraRlRetrato - x - 4;
    Legenda(b, p + "NomeTit", x, 20, 110, "Nome/Razão Social:");
    ValorRlRetrato(b, "rll" + p + "Nome", x + 110, 20, w - 110);
    Legenda(b, p + "CNPJTit", x, 36, 60, "CPF/CNPJ:");
    ValorRlRetrato(b, "rll" + p + "CNPJ", x + 60, 36, 130);
    double xi = x + 196;
    if (inscEstadual) {
      Legenda(b, p + "IETit", xi, 36, 110, "Inscrição Estadual:");
      ValorRlRetrato(b, "rll" + p + "InscEstadual", xi + 110, 36, 110);
      xi += 224;
    }
    Legenda(b, p + "IMTit", xi, 36, 116, "Inscrição Municipal:");
    ValorRlRetrato(b, "rll" + p + "InscMunicipal", xi + 116, 36, kLarguraRlRetrato - xi - 120);
    Legenda(b, p + "EndTit", x, 52, 60, "Endereço:");
    ValorRlRetrato(b, "rll" + p + "Endereco", x + 60, 52, w - 60);
    Legenda(b, p + "ComplTit", x, 68, 80, "Complemento:");
    ValorRlRetrato(b, "rll" + p + "Complemento", x + 80, 68, 260);
    Legenda(b, p + "FoneTit", x + 350, 68, 56, "Telefone:");
    ValorRlRetrato(b, "rll" + p + "Telefone", x + 406, 68, w - 406);
    Legenda(b, p + "MunTit", x, 84, 62, "Município:");
    ValorRlRetrato(b, "rll" + p + "Municipio", x + 62, 84, 340);
    Legenda(b, p + "UFTit", x + 410, 84, 24, "UF:");
    ValorRlRetrato(b, "rll" + p + "UF", x + 434, 84, 40);
    Legenda(b, p + "EmailTit", x, 100, 46, "e-mail:");
    ValorRlRetrato(b, "rll" + p + "Email", x + 46, 100, w - 46);
  }

  void Prestador() {
    TBand& b = r.AddBand(TBandType::Title, "rlbPrestador");
    b.Height = 120;
    b.AutoExpand = false;
    Moldura(b);
    TituloRlRetrato(b, "rllPrestadorTit", 0, 2, kLarguraRlRetrato, "PRESTADOR DE SERVIÇOS");
    report::TImage& logo = banded::Imagem(b, "rliPrestLogo", 4, 20, 95, 93);
    logo.Scaled = logo.Center = true;
    Parte(b, "Prest", 104, false);
    b.BeforePrint = [this](TBand&, bool&) {
      const nfse_legacy::TDadosPrestador& p = n.PrestadorServico;
      dfe::TDFeReportFortes::CarregarLogo(I(r, "rliPrestLogo"), d.PrestLogo);
      const std::string nome = Ou(p.RazaoSocial, d.RazaoSocial);
      L(r, "rllPrestNome").Caption = Ou(nome, p.NomeFantasia);
      L(r, "rllPrestCNPJ").Caption = dfe::FormatarCNPJouCPF(Ou(p.IdentificacaoPrestador.Cnpj, d.CNPJ_Prestador));
      L(r, "rllPrestInscMunicipal").Caption = Ou(p.IdentificacaoPrestador.InscricaoMunicipal, d.InscMunicipal);
      L(r, "rllPrestEndereco").Caption =
          !p.Endereco.Endereco.empty() ? EnderecoCompleto(p.Endereco) : rtl::Trim(d.Endereco);
      L(r, "rllPrestComplemento").Caption = Ou(p.Endereco.Complemento, d.Complemento);
      L(r, "rllPrestMunicipio").Caption = !p.Endereco.xMunicipio.empty()
                                              ? p.Endereco.CodigoMunicipio + " - " + p.Endereco.xMunicipio
                                              : d.Municipio;
      L(r, "rllPrestUF").Caption = Ou(p.Endereco.UF, d.UF);
      L(r, "rllPrestTelefone").Caption = dfe::FormatarFone(Ou(p.Contato.Telefone, d.Fone));
      L(r, "rllPrestEmail").Caption = Ou(p.Contato.Email, d.EMail_Prestador);
      // The receipt stub's texts.
      L(r, "rllPrestNomeEnt").Caption = nome;
      L(r, "rllNumNF0Ent").Caption = NumeroNota(n.Numero);
      L(r, "rllTomadorNomeEnt").Caption = "Emissão:" + rtl::FormatDateTime("dd/mm/yy", n.DataEmissao) +
                                          "-Tomador:" + n.Tomador.RazaoSocial +
                                          "-Total:" + DinheiroRlRetrato(n.Servico.Valores.ValorLiquidoNfse);
    };
  }

  void Tomador() {
    TBand& b = r.AddBand(TBandType::Title, "rlbTomador");
    b.Height = 120;
    b.AutoExpand = false;
    Moldura(b);
    TituloRlRetrato(b, "rllTomadorTit", 0, 2, kLarguraRlRetrato, "TOMADOR DE SERVIÇOS");
    Parte(b, "Toma", 4, true);
    b.BeforePrint = [this](TBand&, bool&) {
      const nfse_legacy::TDadosTomador& t = n.Tomador;
      const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
      L(r, "rllTomaNome").Caption = t.RazaoSocial;
      L(r, "rllTomaCNPJ").Caption = doc.size() > 11 ? dfe::FormatarCNPJ(doc) : dfe::FormatarCPF(doc);
      L(r, "rllTomaInscMunicipal").Caption = Ou(t.IdentificacaoTomador.InscricaoMunicipal, d.T_InscMunicipal);
      L(r, "rllTomaInscEstadual").Caption = Ou(t.IdentificacaoTomador.InscricaoEstadual, d.T_InscEstadual);
      L(r, "rllTomaEndereco").Caption = !t.Endereco.Endereco.empty()
                                            ? EnderecoCompleto(t.Endereco)
                                            : rtl::Trim(d.T_Endereco) + " - CEP: " + FormatarCEPTexto(t.Endereco.CEP);
      L(r, "rllTomaComplemento").Caption = Ou(t.Endereco.Complemento, d.T_Complemento);
      L(r, "rllTomaMunicipio").Caption = t.Endereco.CodigoMunicipio + " - " + t.Endereco.xMunicipio;
      L(r, "rllTomaUF").Caption = t.Endereco.UF;
      L(r, "rllTomaTelefone").Caption = dfe::FormatarFone(Ou(t.Contato.Telefone, d.T_Fone));
      L(r, "rllTomaEmail").Caption = Ou(t.Contato.Email, d.T_Email);
      // A cancelled note always says so, in production too; the homologation notice
      // otherwise.
      report::TLabel& aviso = L(r, "rllMsgTeste");
      const bool cancelada = n.NfseCancelamento.DataHora != 0 || d.Cancelada;
      aviso.Caption = cancelada ? "NFS-e CANCELADA" : "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
      aviso.Visible = cancelada || n.Producao == nfse_legacy::snNao;
    };
  }

  void Discriminacao() {
    TBand& h = r.AddBand(TBandType::ColumnHeader, "rlbHeaderItens");
    h.Height = 18;
    Moldura(h);
    TituloRlRetrato(h, "rllDiscriminacaoTit", 0, 1, kLarguraRlRetrato, "DISCRIMINAÇÃO DOS SERVIÇOS");
    TBand& hd = r.AddBand(TBandType::ColumnHeader, "rlbHeaderItensDetalhado");
    hd.Height = 16;
    hd.Borders.Left = hd.Borders.Right = hd.Borders.Bottom = true;
    Legenda(hd, "rllQtdeTit", 4, 1, 60, "Qtde", THAlign::Center).Font.Bold = true;
    Legenda(hd, "rllDescricaoTit", 70, 1, 480, "Descrição").Font.Bold = true;
    Legenda(hd, "rllValorTit", 556, 1, 84, "Valor", THAlign::Right).Font.Bold = true;
    Legenda(hd, "rllTotalTit", 646, 1, 90, "Total", THAlign::Right).Font.Bold = true;

    TBand& livre = r.AddBand(TBandType::Detail, "rlbItens");
    livre.Height = 18;
    livre.Borders.Left = livre.Borders.Right = true;
    banded::Memo(livre, "rlmDescricao", 4, 2, kLarguraRlRetrato - 8, 14, 11, false, THAlign::Left, 0, true, kFonteRlRetratoRlRetrato);
    livre.BeforePrint = [this](TBand&, bool&) { M(r, "rlmDescricao").Caption = Quebrar(n.Servico.Discriminacao, quebra); };

    TBand& item = r.AddBand(TBandType::Detail, "rlbItensServico");
    item.Height = 16;
    item.Borders.Left = item.Borders.Right = true;
    Legenda(item, "rllQtde", 4, 1, 60, "", THAlign::Center);
    banded::Memo(item, "rlmDescricaoItem", 70, 1, 480, 14, 11, false, THAlign::Left, 0, true, kFonteRlRetratoRlRetrato);
    Legenda(item, "rllValorUnitario", 556, 1, 84, "", THAlign::Right);
    Legenda(item, "rllValorTotal", 646, 1, 90, "", THAlign::Right);
  }

  void Item(int indice) {
    nfse_legacy::TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(indice);
    if (it.ValorTotal == rtl::Currency()) it.ValorTotal = it.Quantidade * it.ValorUnitario;
    L(r, "rllQtde").Caption = DinheiroBr(it.Quantidade);
    M(r, "rlmDescricaoItem").Caption = Quebrar(it.Descricao, quebra);
    L(r, "rllValorUnitario").Caption = DinheiroBr(it.ValorUnitario);
    L(r, "rllValorTotal").Caption = DinheiroBr(it.ValorTotal);
  }

  void Valores() {
    TBand& b = r.AddBand(TBandType::Summary, "rlbISSQN");
    b.Height = 402;
    b.AutoExpand = false;
    Moldura(b);
    Legenda(b, "rllCodServico", 4, 4, 300, "Código do Serviço:").Font.Bold = true;
    banded::Memo(b, "rlmCodServico", 4, 18, kLarguraRlRetrato - 8, 28, 11, false, THAlign::Left, 0, false, kFonteRlRetratoRlRetrato);
    Legenda(b, "rllCodTributacaoMunicipio", 4, 48, 300, "Código de Tributação do Município:").Font.Bold = true;
    banded::Memo(b, "rlmDescCodTributacaoMunicipio", 4, 62, kLarguraRlRetrato - 8, 28, 11, false, THAlign::Left, 0, false,
                 kFonteRlRetratoRlRetrato);

    banded::LinhaH(b, "rlsLinhaConstrucao", 0, 128, kLarguraRlRetrato);
    TituloRlRetrato(b, "rllConstrucaoTit", 0, 130, kLarguraRlRetrato, "DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL");
    Legenda(b, "rllCodigoObraTit", 4, 146, 96, "Código da Obra:");
    ValorRlRetrato(b, "rllCodigoObra", 100, 146, 260);
    Legenda(b, "rllCodigoARTTit", 380, 146, 76, "Código ART:");
    ValorRlRetrato(b, "rllCodigoArt", 456, 146, 280);

    banded::LinhaH(b, "rlsLinhaTributos", 0, 164, kLarguraRlRetrato);
    TituloRlRetrato(b, "rllTributosTit", 0, 166, kLarguraRlRetrato, "TRIBUTOS FEDERAIS");
    const char* tributos[][2] = {{"PIS (R$)", "rllValorPIS"},   {"COFINS (R$)", "rllValorCOFINS"},
                                 {"IR (R$)", "rllValorIR"},     {"INSS (R$)", "rllValorINSS"},
                                 {"CSLL (R$)", "rllValorCSLL"}};
    for (int i = 0; i < 5; ++i) {
      Legenda(b, std::string(tributos[i][1]) + "Tit", 4 + 148.0 * i, 182, 140, tributos[i][0], THAlign::Center);
      ValorRlRetrato(b, tributos[i][1], 4 + 148.0 * i, 196, 140, THAlign::Center);
    }

    banded::LinhaH(b, "rlsLinhaValores", 0, 214, kLarguraRlRetrato);
    banded::LinhaV(b, "rlsValoresV", 370, 214, 130);
    TituloRlRetrato(b, "rllDetalhamentoTit", 0, 216, 370, "Detalhamento de Valores - Prestador dos Serviços");
    TituloRlRetrato(b, "rllCalculoTit", 370, 216, 370, "Cálculo do ISSQN devido no Município");
    const char* esquerda[][2] = {{"Valor dos Serviços", "rllValorServicos1"},
                                 {"(-) Desconto Incondicionado", "rllDescIncondicionado1"},
                                 {"(-) Desconto Condicionado", "rllDescCondicionado"},
                                 {"(-) Retenções Federais", "rllRetencoesFederais"},
                                 {"(-) Outras Retenções", "rllOutrasRetencoes"},
                                 {"(-) ISS Retido", "rllValorIssRetido"},
                                 {"(=) Valor Líquido", "rllValorLiquido"}};
    const char* direita[][2] = {{"Valor dos Serviços", "rllValorServicos2"},
                                {"(-) Deduções permitidas em Lei", "rllValorDeducoes"},
                                {"(-) Desconto Incondicionado", "rllDescIncondicionado2"},
                                {"(=) Base de Cálculo", "rllBaseCalc"},
                                {"(x) Alíquota (%)", "rllAliquota"},
                                {"ISS a reter:", "rllISSReter"},
                                {"(=) Valor ISS", "rllValorISS"}};
    for (int i = 0; i < 7; ++i) {
      const double y = 234 + 15.0 * i;
      Legenda(b, std::string(esquerda[i][1]) + "Tit", 4, y, 200, esquerda[i][0]);
      ValorRlRetrato(b, esquerda[i][1], 206, y - (i == 6 ? 3 : 0), 160, THAlign::Right, i == 6 ? 16 : 11);
      Legenda(b, std::string(direita[i][1]) + "Tit", 374, y, 200, direita[i][0]);
      ValorRlRetrato(b, direita[i][1], 576, y, 160, THAlign::Right);
    }

    banded::LinhaH(b, "rlsLinhaRegime", 0, 344, kLarguraRlRetrato);
    const char* quadros[][2] = {{"Natureza da Operação", "rllNatOperacao"},
                                {"Regime Especial de Tributação", "rllRegimeEspecial"},
                                {"Opção Simples Nacional", "rllOpcaoSimples"},
                                {"Incentivador Cultural", "rllIncentivador"}};
    for (int i = 0; i < 4; ++i) {
      Legenda(b, std::string(quadros[i][1]) + "Tit", 4 + 185.0 * i, 346, 180, quadros[i][0]);
      ValorRlRetrato(b, quadros[i][1], 4 + 185.0 * i, 360, 180);
    }
    banded::LinhaH(b, "rlsLinhaTotal", 0, 378, kLarguraRlRetrato);
    ValorRlRetrato(b, "rllValorTotalNota", 0, 382, kLarguraRlRetrato, THAlign::Center, 13);

    report::TLabel& aviso = banded::Rotulo(b, "rllMsgTeste", 0, 92, kLarguraRlRetrato, 34, "", 27, true, THAlign::Center, 0,
                                           kFonteRlRetratoRlRetrato);
    aviso.Font.Color = kCinza;
    aviso.Visible = false;

    b.BeforePrint = [this](TBand&, bool&) { PreencherValores(); };
  }

  void PreencherValores() {
    const nfse_legacy::TValores& v = n.Servico.Valores;
    report::TLabel& codTit = L(r, "rllCodServico");
    report::TMemo& cod = M(r, "rlmCodServico");
    report::TLabel& tribTit = L(r, "rllCodTributacaoMunicipio");
    report::TMemo& trib = M(r, "rlmDescCodTributacaoMunicipio");
    codTit.Visible = tribTit.Visible = trib.Visible = false;
    codTit.Caption = "Código do Serviço:";
    cod.Caption.clear();
    cod.Height = 28;
    if (!n.Servico.xItemListaServico.empty()) {
      codTit.Visible = true;
      if (!d.Atividade.empty()) cod.Caption = "Atividade: " + d.Atividade + "\n";
      cod.Caption += n.Servico.ItemListaServico + " - " + n.Servico.xItemListaServico;
      if (!n.Servico.xCodigoTributacaoMunicipio.empty()) {
        tribTit.Visible = trib.Visible = true;
        trib.Caption = n.Servico.xCodigoTributacaoMunicipio;
      } else {
        cod.Height = static_cast<int>(28 * 2.5);
      }
    } else if (!d.Atividade.empty()) {
      codTit.Caption = "Atividade:";
      codTit.Visible = true;
      cod.Caption = d.Atividade;
    }

    const bool obra = !n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.Art.empty();
    for (const char* nome : {"rllConstrucaoTit", "rllCodigoObraTit", "rllCodigoObra", "rllCodigoARTTit", "rllCodigoArt"})
      L(r, nome).Visible = obra;
    banded::S(r, "rlsLinhaConstrucao").Visible = obra;
    L(r, "rllCodigoObra").Caption = n.ConstrucaoCivil.CodigoObra;
    L(r, "rllCodigoArt").Caption = n.ConstrucaoCivil.Art;

    L(r, "rllValorTotalNota").Caption = "VALOR TOTAL DA NOTA = R$ " + DinheiroRlRetrato(v.ValorServicos);
    L(r, "rllValorPIS").Caption = DinheiroRlRetrato(v.ValorPis);
    L(r, "rllValorCOFINS").Caption = DinheiroRlRetrato(v.ValorCofins);
    L(r, "rllValorIR").Caption = DinheiroRlRetrato(v.ValorIr);
    L(r, "rllValorINSS").Caption = DinheiroRlRetrato(v.ValorInss);
    L(r, "rllValorCSLL").Caption = DinheiroRlRetrato(v.ValorCsll);
    L(r, "rllValorServicos1").Caption = DinheiroRlRetrato(v.ValorServicos);
    L(r, "rllDescIncondicionado1").Caption = DinheiroRlRetrato(v.DescontoIncondicionado);
    L(r, "rllDescCondicionado").Caption = DinheiroRlRetrato(v.DescontoCondicionado);
    L(r, "rllRetencoesFederais").Caption =
        DinheiroRlRetrato(v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll);
    L(r, "rllOutrasRetencoes").Caption = DinheiroRlRetrato(v.OutrasRetencoes);
    L(r, "rllValorIssRetido").Caption = DinheiroRlRetrato(v.ValorIssRetido);
    L(r, "rllValorLiquido").Caption = DinheiroRlRetrato(v.ValorLiquidoNfse);
    const std::string natureza = nfse_legacy::NaturezaOperacaoDescricao(n.NaturezaOperacao, d.Provedor);
    L(r, "rllNatOperacao").Caption = natureza;
    L(r, "rllNatOperacaoTit").Visible = !natureza.empty();
    L(r, "rllRegimeEspecial").Caption = nfse_legacy::RegimeEspecialTributacaoDescricao(n.RegimeEspecialTributacao);
    L(r, "rllOpcaoSimples").Caption = SimNao(n.OptanteSimplesNacional);
    L(r, "rllIncentivador").Caption = SimNao(n.IncentivadorCultural);
    L(r, "rllValorServicos2").Caption = DinheiroRlRetrato(v.ValorServicos);
    L(r, "rllValorDeducoes").Caption = DinheiroRlRetrato(v.ValorDeducoes);
    L(r, "rllDescIncondicionado2").Caption = DinheiroRlRetrato(v.DescontoIncondicionado);
    L(r, "rllBaseCalc").Caption = DinheiroRlRetrato(v.BaseCalculo);
    L(r, "rllAliquota").Caption = rtl::FormatFloat(",0.00", v.Aliquota);
    L(r, "rllISSReter").Caption = nfse_legacy::SituacaoTributariaDescricao(v.IssRetido);
    L(r, "rllValorISS").Caption = DinheiroRlRetrato(v.ValorIss);
  }

  void OutrasInformacoes() {
    TBand& b = r.AddBand(TBandType::Summary, "rbOutrasInformacoes");
    b.Height = 98;
    b.Borders.Left = b.Borders.Right = b.Borders.Top = true;
    banded::Rotulo(b, "rllOutrasInformacoesTit", 4, 2, 300, 16, "OUTRAS INFORMAÇÕES", 13, true, THAlign::Left, 0,
                   kFonteRlRetratoRlRetrato);
    banded::Memo(b, "rlmDadosAdicionais", 4, 18, kLarguraRlRetrato - 8, 76, 11, false, THAlign::Left, 0, true, kFonteRlRetratoRlRetrato);
    report::TImage& qr = banded::Imagem(b, "rliQRCode", 648, 3, 90, 90);
    qr.Stretch = qr.Center = true;
    qr.Smooth = false;
    qr.Visible = false;
    TBand& rodape = b.AddChild("rbOutrasInformacoesRodape");
    rodape.Height = 18;
    rodape.Borders.Left = rodape.Borders.Right = rodape.Borders.Bottom = true;
    Legenda(rodape, "rllDataHoraImpressao", 4, 2, 440, "");
    banded::Rotulo(rodape, "rllSistema", 446, 3, kLarguraRlRetrato - 450, 12, "", 8, false, THAlign::Right, 0, kFonteRlRetratoRlRetrato);
    b.BeforePrint = [this](TBand&, bool&) { PreencherOutras(); };
  }

  void PreencherOutras() {
    report::TMemo& memo = M(r, "rlmDadosAdicionais");
    std::string texto = rtl::StringReplace(n.OutrasInformacoes, ";", "\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
    if (texto.empty())
      texto = rtl::StringReplace(d.OutrasInformacaoesImp, ";", "\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
    memo.Caption = texto;
    const std::string link = rtl::LowerCase(n.Link);
    report::TImage& qr = I(r, "rliQRCode");
    if (rtl::LowerCase(n.OutrasInformacoes).find("http://") != std::string::npos ||
        link.find("http://") != std::string::npos || link.find("https://") != std::string::npos) {
      memo.Width = 643;
      qr.Picture.LoadQRCode(ConteudoQRCode(n), 1);
      qr.Visible = true;
    } else {
      memo.Width = kLarguraRlRetrato - 8;
      qr.Visible = false;
    }
    std::string linha = rtl::Format("DATA E HORA DA IMPRESSÃO: %s", {rtl::FormatDateTime("dd/mm/yyyy hh:nn", rtl::Now())});
    if (!d.Usuario.empty()) linha = rtl::Format("%s   USUÁRIO: %s", {linha, d.Usuario});
    L(r, "rllDataHoraImpressao").Caption = linha;
    L(r, "rllSistema").Caption = d.Sistema.empty() ? "" : rtl::Format("Desenvolvido por %s", {d.Sistema});
    Banda(r, "rlbCanhoto").Visible = d.ImprimeCanhoto;
  }

  void Canhoto() {
    TBand& b = r.AddBand(TBandType::Summary, "rlbCanhoto");
    b.Height = 86;
    b.AutoExpand = false;
    b.Visible = false;
    report::TShape& caixa = banded::Caixa(b, "rlsCanhoto", 0, 8, kLarguraRlRetrato, 76);
    caixa.PenWidth = 0.5;
    Legenda(b, "rllRecebemosTit", 4, 12, 90, "Recebi(emos) de");
    ValorRlRetrato(b, "rllPrestNomeEnt", 96, 12, 470);
    Legenda(b, "rllServicosTit", 4, 26, 560, "os serviços constantes da Nota Fiscal Eletronica de Serviço  (NFSe) ao lado.");
    ValorRlRetrato(b, "rllTomadorNomeEnt", 4, 40, 560);
    Legenda(b, "rllDataTit", 4, 56, 40, "DATA");
    Legenda(b, "rllDataLinha", 4, 68, 160, "_______ / _______ / __________");
    Legenda(b, "rllAssinaturaTit", 200, 68, 300, "Identificação e Assinatura do Recebedor");
    banded::LinhaH(b, "rlsAssinatura", 200, 66, 300);
    banded::LinhaV(b, "rlsCanhotoV", 570, 8, 76);
    Legenda(b, "rllNumNFTitEnt", 576, 24, 160, "Número da Nota", THAlign::Center);
    ValorRlRetrato(b, "rllNumNF0Ent", 576, 42, 160, THAlign::Center, 16);
    b.BeforePrint = [this](TBand&, bool& imprimir) {
      PreencherOutras();
      imprimir = d.ImprimeCanhoto;
    };
  }
};

}  // namespace

void TfrlDANFSeRLRetrato::Montar(TReport& r, TNFSe& nota, TRUViNFSeDANFSeRL& danfse) const {
  r.Page = report::TPageSetup::A4();
  r.Page.MarginTop = 8;
  r.Page.MarginBottom = 8;
  r.Page.MarginLeft = 6;
  r.Page.MarginRight = 5.1;
  auto m = std::make_shared<TMontagem>(TMontagem{r, nota, danfse, QuebradeLinha});
  m->Cabecalho();
  m->Prestador();
  m->Tomador();
  m->Discriminacao();
  m->Valores();
  m->OutrasInformacoes();
  m->Canhoto();
  // The events hold the builder; the report owns them, so the builder lives as long.
  r.BeforePrint = [m](TReport& rel) {
    rel.Title = "NFS-e: " + m->n.Numero;
    dfe::TDFeReportFortes::AjustarMargem(rel, m->d);
    const bool detalhar = m->d.DetalharServico;
    Banda(rel, "rlbItens").Visible = !detalhar;
    Banda(rel, "rlbHeaderItensDetalhado").Visible = detalhar;
    Banda(rel, "rlbItensServico").Visible = detalhar;
  };
  r.NeedData = [m](int registro) {
    if (!m->d.DetalharServico) return registro == 0;
    if (registro >= m->n.Servico.ItemServico.Count()) return false;
    m->Item(registro);
    return true;
  };
}

}  // namespace printing
