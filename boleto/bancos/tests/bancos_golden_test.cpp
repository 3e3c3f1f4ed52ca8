// One fixture per bank layout (tests/fixtures/boleto/<layout>/titulo.ini) pins the barcode,
// the digitable line, the printed fields and samples of the code tables; the outside judges
// (node packages installed by scripts/deps into the build folder) check the line, its
// barcode, value and due date.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boleto/bancos/bancos.h"
#include "boleto/boleto.h"
#include "platform/report/report.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

// Every bank type the registry knows, with the fixture folder of its layout.
struct TFixtureLayout {
  TRUViTipoCobranca Tipo;
  const char* Pasta;
};
constexpr TFixtureLayout kFixturesBancosGolden[] = {
    {cobCaixaEconomica, "banco_caixa"},   {cobSantander, "banco_santander"},
    {cobBanrisul, "banco_banrisul"},      {cobBancoSafra, "banco_safra"},
    {cobBancoob, "banco_sicoob"},         {cobBancoSicoob, "banco_sicoob"},
    {cobBancoCresolSCRS, "banco_cresol_scrs"}, {cobBancoCresol, "banco_cresol"},
    {cobBanestes, "banco_banestes"},      {cobBanese, "banco_banese"},
    {cobBRB, "banco_brb"},                {cobBancoMercantil, "banco_mercantil"},
    {cobCrediSIS, "banco_credisis"},
    {cobBancoAilos, "banco_ailos"},           {cobBancoCECRED, "banco_ailos"},
    {cobBancoDaAmazonia, "banco_amazonia"},
    {cobCaixaSicob, "banco_caixa_sicob"},
    {cobPenseBankAPI, "banco_pensebank"},
    {cobBancoDoBrasilSICOOB, "banco_brasil_sicoob"},
    {cobSafraBradesco, "banco_safra_bradesco"},
    {cobUnicredRS, "banco_unicred_rs"},
    {cobUnicredES, "banco_unicred_es"},
    {cobHSBC, "banco_hsbc"},
    {cobUniprime, "banco_uniprime"},
    {cobBancoDoNordeste, "banco_nordeste"},
    {cobBicBanco, "banco_bic"},
    {cobBradescoSICOOB, "banco_bradesco_sicoob"},
    {cobBancoInter, "banco_inter"},
    {cobBS2, "banco_bs2"},
    {cobBancoVortx, "banco_vortx"},
    {cobBancoABCBrasil, "banco_abc"},
    {cobBancoIndustrialBrasil, "banco_industrial"},
    {cobBancoOriginal, "banco_original"},
    {cobMoneyPlus, "banco_moneyplus"},
    {cobBancoSisprime, "banco_sisprime"},
    {cobUniprimeNortePR, "banco_sisprime"},
    {cobBancoSulcredi, "banco_sulcredi"},
    {cobBancoC6, "banco_c6"},
    {cobBancoPefisa, "banco_pefisa"},
    {cobBancoFibra, "banco_fibra"},
    {cobUnicredSC, "banco_unicred_sc"},
    {cobBancoSofisa, "banco_sofisa"},
    {cobBancoSofisaSantander, "banco_sofisa_santander"},
    {cobBancoSofisaItau, "banco_sofisa_itau"},
    {cobDaycoval, "banco_daycoval"},
    {cobCitiBank, "banco_citibank"},
    {cobBancoCora, "banco_cora"},
    {cobBancoAsaas, "banco_asaas"},
    {cobBancoPine, "banco_pine"},
    {cobBancoPineBradesco, "banco_pine_bradesco"},
    {cobBancoRendimento, "banco_rendimento"},
    {cobBancoAlfa, "banco_alfa"},
    {cobBancoVotorantim, "banco_votorantim"},
    {cobBancoBocomBBM, "banco_bocom"},
    {cobBancoAthenaBradesco, "banco_athena_bradesco"},
    {cobBancoMultiplicaBradesco, "banco_multiplica_bradesco"},
    {cobBancoPetraBradesco, "banco_petra_bradesco"},
    {cobBancoQITechSCD, "banco_qitech_scd"},
    {cobBancoUY3, "banco_uy3"},
    {cobBTGPactual, "banco_btg"},
    {cobBancoCredisan, "banco_credisan"},
};

std::string ArquivoFixture(const std::string& pasta) {
  return qvtest::FixturePath("boleto/" + pasta + "/titulo.ini");
}

TEST(RegistroDeLayouts, CadaTipoRegistradoTemSuaFixture) {
  for (const TLayoutRegistrado& l : LayoutsRegistrados()) {
    SCOPED_TRACE(TipoCobrancaToStr(l.Tipo));
    const auto it = std::find_if(std::begin(kFixturesBancosGolden), std::end(kFixturesBancosGolden),
                                 [&](const TFixtureLayout& f) { return f.Tipo == l.Tipo; });
    ASSERT_NE(it, std::end(kFixturesBancosGolden)) << "layout registrado sem fixture";
    EXPECT_TRUE(std::filesystem::exists(ArquivoFixture(it->Pasta)));
  }
}

// The key=value lines of a section, keys compared exactly (the INI reader ignores case).
std::vector<std::pair<std::string, std::string>> LinhasBancosGolden(const rtl::TMemIniFile& ini,
                                                        const std::string& secao) {
  rtl::TStringList l;
  ini.ReadSectionValues(secao, l);
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < l.Count(); ++i) {
    const std::string& s = l[i];
    const auto p = s.find('=');
    out.emplace_back(s.substr(0, p), p == std::string::npos ? "" : s.substr(p + 1));
  }
  return out;
}

struct TCasoBancosGolden {
  std::unique_ptr<rtl::TMemIniFile> Ini;
  std::unique_ptr<TRUViBoleto> Boleto;
  TRUViTitulo* Titulo = nullptr;
};

TCasoBancosGolden Carregar(const std::string& pasta) {
  TCasoBancosGolden c;
  c.Ini = std::make_unique<rtl::TMemIniFile>(ArquivoFixture(pasta));
  const rtl::TMemIniFile& ini = *c.Ini;
  const auto fs = rtl::TFormatSettings::Brazil();
  const auto ler = [&](const char* secao, const char* chave) { return ini.ReadString(secao, chave, ""); };
  c.Boleto = std::make_unique<TRUViBoleto>();
  TRUViBoleto& b = *c.Boleto;
  b.Banco().SetTipoCobranca(StrToTipoCobranca(ler("Banco", "TipoCobranca")));
  if (ini.ValueExists("Banco", "LayoutVersaoArquivo"))
    b.Banco().SetLayoutVersaoArquivo(ini.ReadInteger("Banco", "LayoutVersaoArquivo", 0));
  if (ini.ValueExists("Banco", "LayoutVersaoLote"))
    b.Banco().SetLayoutVersaoLote(ini.ReadInteger("Banco", "LayoutVersaoLote", 0));
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia(ler("Cedente", "Agencia"));
  ced.AgenciaDigito = ler("Cedente", "AgenciaDigito");
  ced.SetConta(ler("Cedente", "Conta"));
  ced.ContaDigito = ler("Cedente", "ContaDigito");
  ced.CodigoCedente = ler("Cedente", "CodigoCedente");
  ced.Modalidade = ler("Cedente", "Modalidade");
  ced.Convenio = ler("Cedente", "Convenio");
  ced.Operacao = ler("Cedente", "Operacao");
  if (ini.ValueExists("Cedente", "CNPJCPF")) ced.SetCNPJCPF(ler("Cedente", "CNPJCPF"));
  TRUViTitulo& t = b.CriarTituloNaLista();
  t.SetCarteira(ler("Titulo", "Carteira"));
  const std::string envio = ler("Titulo", "CarteiraEnvio");
  t.CarteiraEnvio = envio == "tceBanco" ? tceBanco : envio == "tceBancoEmail" ? tceBancoEmail : tceCedente;
  if (ini.ValueExists("Titulo", "DataDocumento")) t.DataDocumento = rtl::StrToDate(ler("Titulo", "DataDocumento"), fs);
  t.SetNossoNumero(ler("Titulo", "NossoNumero"));
  t.Parcela = ini.ReadInteger("Titulo", "Parcela", 1);
  t.SetVencimento(rtl::StrToDate(ler("Titulo", "Vencimento"), fs));
  t.SetValorDocumento(rtl::StrToCurr(ler("Titulo", "ValorDocumento"), fs));
  c.Titulo = &t;
  return c;
}

class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, CodigoDeBarrasLinhaCamposImpressosETabelas) {
  TCasoBancosGolden c = Carregar(GetParam());
  const rtl::TMemIniFile& ini = *c.Ini;
  TRUViBanco& banco = c.Boleto->Banco();
  TRUViTitulo& t = *c.Titulo;

  const std::string codigo = banco.MontarCodigoBarras(t);
  EXPECT_EQ(codigo, ini.ReadString("Esperado", "CodigoBarras", ""));
  EXPECT_EQ(banco.MontarLinhaDigitavel(codigo, t), ini.ReadString("Esperado", "LinhaDigitavel", ""));
  EXPECT_EQ(banco.MontarCampoNossoNumero(t), ini.ReadString("Esperado", "NossoNumero", ""));
  EXPECT_EQ(banco.MontarCampoCodigoCedente(t), ini.ReadString("Esperado", "CodigoCedente", ""));

  // <layout>.<code> = written code | description
  for (const auto& [chave, valor] : LinhasBancosGolden(ini, "Ocorrencias")) {
    SCOPED_TRACE("Ocorrencias " + chave);
    const auto p = chave.find('.');
    c.Boleto->LayoutRemessa = chave.substr(0, p) == "240" ? c240 : c400;
    const TRUViTipoOcorrencia tipo = banco.CodOcorrenciaToTipo(std::stoi(chave.substr(p + 1)));
    EXPECT_EQ(banco.TipoOcorrenciaToCod(tipo) + "|" + banco.TipoOcorrenciaToDescricao(tipo), valor);
    t.OcorrenciaOriginal.Tipo = tipo;
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), banco.TipoOcorrenciaToDescricao(tipo));
  }
  // <layout>.<occurrence code>.<motive> = description
  const bool motivoTexto = ini.ReadString("Banco", "MotivoTexto", "N") == "S";
  for (const auto& [chave, valor] : LinhasBancosGolden(ini, "Motivos")) {
    SCOPED_TRACE("Motivos " + chave);
    const auto p1 = chave.find('.');
    const auto p2 = chave.find('.', p1 + 1);
    c.Boleto->LayoutRemessa = chave.substr(0, p1) == "240" ? c240 : c400;
    const TRUViTipoOcorrencia tipo = banco.CodOcorrenciaToTipo(std::stoi(chave.substr(p1 + 1, p2 - p1 - 1)));
    const std::string motivo = chave.substr(p2 + 1);
    EXPECT_EQ(motivoTexto ? banco.CodMotivoRejeicaoToDescricao(tipo, motivo)
                          : banco.CodMotivoRejeicaoToDescricao(tipo, std::stoi(motivo)),
              valor);
  }
}

std::pair<int, std::string> ExecutarBancosGolden(const std::string& comando);

// The fixture's barcode drawn as Interleaved 2 of 5 and read back by zbarimg.
TEST_P(Golden, CodigoDeBarrasDesenhadoLidoPeloZbar) {
  if (std::system("zbarimg --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg missing";
  TCasoBancosGolden c = Carregar(GetParam());
  const std::string codigo = c.Ini->ReadString("Esperado", "CodigoBarras", "");
  ASSERT_EQ(codigo.size(), 44u);
  report::TReport r;
  r.Page = report::TPageSetup::A5Landscape();
  report::TBand& banda = r.AddBand(report::TBandType::Title, "b");
  banda.Height = 120;
  report::TBarcode& barras = banda.AddBarcode("barras");
  barras.Kind = report::TBarcode::TKind::Interleaved2of5;
  barras.Caption = codigo;
  barras.Top = 20;
  barras.Width = 620;
  barras.Height = 60;
  r.Prepare();
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("barras.png"), r.Prepared().PageToPNG(0, 200));
  const auto [status, saida] = ExecutarBancosGolden("zbarimg -q '" + dir.File("barras.png") + "' 2>/dev/null");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(saida, "I2/5:" + codigo + "\n");
}

const char* const kPastas[] = {"banco_caixa",       "banco_santander", "banco_banrisul", "banco_safra",
                               "banco_sicoob",      "banco_cresol_scrs", "banco_cresol",
                               "banco_banestes",    "banco_banese",
                               "banco_brb",         "banco_mercantil",
                               "banco_credisis",
                               "banco_ailos",
                               "banco_amazonia",
                               "banco_caixa_sicob",
                               "banco_pensebank",
                               "banco_brasil_sicoob",
                               "banco_safra_bradesco",
                               "banco_unicred_rs",
                               "banco_unicred_es",
                               "banco_hsbc",
                               "banco_uniprime",
                               "banco_nordeste",
                               "banco_bic",
                               "banco_bradesco_sicoob",
                               "banco_inter",
                               "banco_bs2",
                               "banco_vortx",
                               "banco_abc",
                               "banco_industrial",
                               "banco_original",
                               "banco_moneyplus",
                               "banco_sisprime",
                               "banco_sulcredi",
                               "banco_c6",
                               "banco_pefisa",
                               "banco_fibra",
                               "banco_unicred_sc",
                               "banco_sofisa",
                               "banco_sofisa_santander",
                               "banco_daycoval",
                               "banco_citibank",
                               "banco_cora",
                               "banco_asaas",
                               "banco_pine",
                               "banco_pine_bradesco",
                               "banco_rendimento",
                               "banco_alfa",
                               "banco_votorantim",
                               "banco_bocom",
                               "banco_athena_bradesco",
                               "banco_multiplica_bradesco",
                               "banco_petra_bradesco",
                               "banco_qitech_scd",
                               "banco_uy3",
                               "banco_btg",
                               "banco_credisan"};

INSTANTIATE_TEST_SUITE_P(Bancos, Golden, ::testing::ValuesIn(kPastas),
                         [](const auto& i) { return std::string(i.param); });

// --- Outside judges -------------------------------------------------------------------

// The exit status and output of a shell command (-1 when it could not start).
std::pair<int, std::string> ExecutarBancosGolden(const std::string& comando) {
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return {-1, ""};
  std::string saida;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) saida.append(buf.data(), n);
  return {pclose(p), saida};
}

std::string ModulosNodeBancosGolden() { return std::string(QV_NPM_DIR) + "/node_modules"; }

bool JuizesInstalados() {
  namespace fs = std::filesystem;
  return ExecutarBancosGolden("node --version > /dev/null 2>&1").first == 0 &&
         fs::exists(ModulosNodeBancosGolden() + "/@mrmgomes/boleto-utils") &&
         fs::exists(ModulosNodeBancosGolden() + "/@brazilian-utils/brazilian-utils") &&
         fs::exists(ModulosNodeBancosGolden() + "/pix-utils");
}

#define QV_REQUIRE_JUIZES()                                                                 \
  do {                                                                                      \
    if (!JuizesInstalados())                                                                \
      GTEST_SKIP() << "node or the npm judges are missing under " << ModulosNodeBancosGolden()          \
                   << ": run scripts/deps";                                                 \
  } while (0)

// Runs a judge script with the arguments; each output line is "key=value".
std::map<std::string, std::string> JulgarBancosGolden(const std::string& script, const std::vector<std::string>& args) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("juiz.cjs");
  qvtest::WriteFile(arquivo, script);
  std::string comando = "NODE_PATH='" + ModulosNodeBancosGolden() + "' node '" + arquivo + "'";
  for (const std::string& a : args) comando += " '" + a + "'";
  const auto [status, saida] = ExecutarBancosGolden(comando + " 2>&1");
  EXPECT_EQ(status, 0) << comando << "\n" << saida;
  std::map<std::string, std::string> r;
  for (const std::string& l : rtl::SplitString(saida, "\n")) {
    const auto p = l.find('=');
    if (p != std::string::npos) r[l.substr(0, p)] = l.substr(p + 1);
  }
  return r;
}

constexpr const char* kJuizBoleto = R"(
const bu = require('@mrmgomes/boleto-utils');
const br = require('@brazilian-utils/brazilian-utils');
const linha = process.argv[2];
const r = bu.validarBoleto(linha);
console.log('sucesso=' + r.sucesso);
console.log('codigoBarras=' + r.codigoBarras);
console.log('valor=' + r.valor);
const dia = (d) => d ? new Date(d).toISOString().substring(0, 10) : '';
console.log('vencimentos=' + dia(r.vencimento) + ' ' + dia(r.vencimentoComNovoFator2025));
console.log('isValidBoleto=' + br.isValidBoleto(linha.replace(/\D/g, '')));
console.log('formatBoleto=' + br.formatBoleto(linha.replace(/\D/g, '')));
)";

class JuizesExternos : public ::testing::TestWithParam<const char*> {};

TEST_P(JuizesExternos, LinhaDigitavelValidaComSeuCodigoValorEVencimento) {
  QV_REQUIRE_JUIZES();
  TCasoBancosGolden c = Carregar(GetParam());
  TRUViBanco& banco = c.Boleto->Banco();
  TRUViTitulo& t = *c.Titulo;
  const std::string codigo = banco.MontarCodigoBarras(t);
  const std::string linha = banco.MontarLinhaDigitavel(codigo, t);
  const auto r = JulgarBancosGolden(kJuizBoleto, {linha});
  EXPECT_EQ(r.at("sucesso"), "true");
  EXPECT_EQ(r.at("codigoBarras"), codigo);
  EXPECT_EQ(rtl::StrToCurr(r.at("valor"), rtl::TFormatSettings::Invariant()), t.ValorDocumento());
  // Either factor cycle may be the title's; the judge gives both.
  EXPECT_NE(r.at("vencimentos").find(rtl::FormatDateTime("yyyy-mm-dd", t.Vencimento())), std::string::npos)
      << r.at("vencimentos");
  EXPECT_EQ(r.at("isValidBoleto"), "true");
  EXPECT_EQ(r.at("formatBoleto"), linha);
}

INSTANTIATE_TEST_SUITE_P(Bancos, JuizesExternos, ::testing::ValuesIn(kPastas),
                         [](const auto& i) { return std::string(i.param); });

constexpr const char* kJuizPix = R"(
const pix = require('pix-utils');
const p = pix.parsePix(process.argv[2]);
if (pix.hasError(p)) { console.log('erro=' + (p.message || JSON.stringify(p))); process.exit(0); }
console.log('dinamico=' + pix.isDynamicPix(p));
console.log('url=' + p.url);
console.log('nome=' + p.merchantName);
console.log('cidade=' + p.merchantCity);
)";

TEST(JuizesExternos, PixDinamicoLidoPorPixUtils) {
  QV_REQUIRE_JUIZES();
  TRUViBoleto b;
  b.Banco().SetTipoCobranca(cobBancoob);
  b.Cedente().NomeCedente = "Padaria Pão Quente da Esquina Ltda";
  b.Cedente().Cidade = "São José dos Campos";
  b.Cedente().CEP = "12.227-000";
  TRUViTitulo& t = b.CriarTituloNaLista();
  t.QrCode.PIXQRCodeDinamico("https://qrpix.exemplo.com.br/qr/v2/cobv/9d36b84f-c70b-478f", "TX123", t);
  auto r = JulgarBancosGolden(kJuizPix, {t.QrCode.emv});
  EXPECT_EQ(r.count("erro"), 0u) << r["erro"];
  EXPECT_EQ(r["dinamico"], "true");
  EXPECT_EQ(r["url"], "qrpix.exemplo.com.br/qr/v2/cobv/9d36b84f-c70b-478f");
  EXPECT_EQ(r["nome"], "Padaria Pao Quente da Esq");
  EXPECT_EQ(r["cidade"], "Sao Jose dos Ca");
  // pix-utils does not read the postal code (field 61); the EMV test of the model checks it.
}

}  // namespace
}  // namespace boleto
