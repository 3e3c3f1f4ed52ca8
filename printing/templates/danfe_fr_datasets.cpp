// The dataset contract of the DANFE, event and voiding templates: names, fields, types,
// sizes, creation and registration order.
#include "printing/templates/danfe_fr_internal.h"

#include <iterator>

#include "platform/db/mem_table.h"
#include "platform/rtl/strings.h"

namespace printing {

namespace {

using db::TFieldType;
constexpr TFieldType Ts = TFieldType::ftString, Tf = TFieldType::ftFloat, Ti = TFieldType::ftInteger,
                     Tl = TFieldType::ftBoolean, Td = TFieldType::ftDateTime, Tb = TFieldType::ftBlob;

const TCampoDataSet kIdentificacao[] = {
    {"Id", Ts, 44},       {"Versao", Tf, 0},     {"Chave", Ts, 60},     {"cUF", Ts, 2},
    {"cNF", Ts, 9},       {"NatOp", Ts, 60},     {"IndPag", Ts, 1},     {"Mod_", Ts, 2},
    {"Serie", Ts, 3},     {"NNF", Ts, 11},       {"DEmi", Ts, 19},      {"DSaiEnt", Ts, 10},
    {"TpNF", Ts, 1},      {"CMunFG", Ts, 7},     {"TpImp", Ts, 1},      {"TpEmis", Ts, 1},
    {"CDV", Ts, 1},       {"TpAmb", Ts, 1},      {"FinNFe", Ts, 1},     {"ProcEmi", Ts, 1},
    {"VerProc", Ts, 6},   {"HoraSaida", Ts, 10}, {"MensagemFiscal", Ts, 200},
    {"URL", Ts, 1000},    {"xPed", Ts, 20}};

const TCampoDataSet kEmitente[] = {
    {"CNPJ", Ts, 18},  {"XNome", Ts, 60},   {"XFant", Ts, 60}, {"XLgr", Ts, 60},
    {"Nro", Ts, 60},   {"XCpl", Ts, 60},    {"XBairro", Ts, 60}, {"CMun", Ts, 7},
    {"XMun", Ts, 60},  {"UF", Ts, 2},       {"CEP", Ts, 9},    {"CPais", Ts, 4},
    {"XPais", Ts, 60}, {"Fone", Ts, 17},    {"IE", Ts, 15},    {"IM", Ts, 15},
    {"IEST", Ts, 15},  {"CRT", Ts, 1},      {"DESCR_CST", Ts, 30}, {"DADOS_ENDERECO", Ts, 1000}};

const TCampoDataSet kDestinatario[] = {
    {"CNPJCPF", Ts, 20}, {"XNome", Ts, 60}, {"XLgr", Ts, 60},  {"Nro", Ts, 60},
    {"XCpl", Ts, 60},    {"XBairro", Ts, 60}, {"CMun", Ts, 7}, {"XMun", Ts, 60},
    {"UF", Ts, 2},       {"CEP", Ts, 9},    {"CPais", Ts, 4},  {"XPais", Ts, 60},
    {"Fone", Ts, 17},    {"IE", Ts, 18},    {"Consumidor", Ts, 400}};

const TCampoDataSet kDadosProdutos[] = {
    {"CProd", Ts, 60},          {"cEAN", Ts, 60},          {"XProd", Ts, 120},
    {"infAdProd", Ts, 1000},    {"NCM", Ts, 9},            {"EXTIPI", Ts, 8},
    {"genero", Ts, 8},          {"CFOP", Ts, 4},           {"UCom", Ts, 6},
    {"QCom", Tf, 0},            {"VUnCom", Tf, 0},         {"VProd", Ts, 18},
    {"cEANTrib", Ts, 60},       {"UTrib", Ts, 6},          {"QTrib", Tf, 0},
    {"vUnTrib", Tf, 0},         {"vFrete", Ts, 18},        {"vOutro", Ts, 18},
    {"vSeg", Ts, 18},           {"vDesc", Ts, 18},         {"ORIGEM", Ts, 1},
    {"CST", Ts, 3},             {"vBC", Ts, 18},           {"pICMS", Ts, 18},
    {"vICMS", Ts, 18},          {"vIPI", Ts, 18},          {"vIPIDevol", Ts, 18},
    {"pIPI", Ts, 18},           {"VTotTrib", Ts, 18},      {"ChaveNFe", Ts, 50},
    {"vISSQN", Ts, 18},         {"vBcISSQN", Ts, 18},      {"vBcST", Ts, 18},
    {"pMVAST", Ts, 18},         {"pICMSST", Ts, 18},       {"vICMSST", Ts, 18},
    {"DescricaoProduto", Ts, 10000}, {"Unidade", Ts, 14},  {"Quantidade", Ts, 50},
    {"ValorUnitario", Ts, 50},  {"ValorLiquido", Ts, 18},  {"ValorAcrescimos", Ts, 18},
    {"ValorDescontos", Ts, 18}, {"xPed", Ts, 15},          {"nItemPed", Ts, 6},
    {"VTribChave", Ts, 30},     {"VTribFed", Tf, 0},       {"VTribEst", Tf, 0},
    {"VTribMun", Tf, 0}};

const TCampoDataSet kParametros[] = {
    {"poscanhoto", Ts, 1},           {"ResumoCanhoto", Ts, 200},  {"Mensagem0", Ts, 60},
    {"Imagem", Ts, 256},             {"Sistema", Ts, 300},        {"Usuario", Ts, 60},
    {"Site", Ts, 60},                {"Email", Ts, 60},           {"Desconto", Ts, 60},
    {"TotalLiquido", Ts, 60},        {"ChaveAcesso_Descricao", Ts, 90},
    {"Contingencia_ID", Ts, 36},     {"Contingencia_Descricao", Ts, 60},
    {"Contingencia_Valor", Ts, 60},  {"LinhasPorPagina", Ti, 0},  {"LogoExpandido", Ts, 1},
    {"DESCR_CST", Ts, 30},           {"ConsultaAutenticidade", Ts, 300},
    {"sDisplayFormat", Ts, 25},      {"iFormato", Ti, 0},         {"Casas_qCom", Ti, 0},
    {"Casas_vUnCom", Ti, 0},         {"Mask_qCom", Ts, 30},       {"Mask_vUnCom", Ts, 30},
    {"LogoCarregado", Tb, 0},        {"QrCodeCarregado", Tb, 1000}, {"QrCodeLateral", Ts, 1},
    {"ImprimeEm1Linha", Ts, 1},      {"ImprimeEmDuasLinhas", Ts, 1},
    {"DescricaoViaEstabelec", Ts, 30}, {"QtdeItens", Ti, 0},
    {"ExpandirDadosAdicionaisAuto", Ts, 1}, {"ImprimeDescAcrescItem", Ti, 0},
    {"nProt", Ts, 30},               {"dhRecbto", Td, 0},         {"poscanhotolayout", Ts, 1},
    {"ExibeICMSDesoneradoComoDesconto", Tl, 0}};

const TCampoDataSet kDuplicatas[] = {{"NDup", Ts, 60}, {"DVenc", Ts, 10}, {"VDup", Tf, 0},
                                     {"ChaveNFe", Ts, 50}};

const TCampoDataSet kCalculoImposto[] = {
    {"VBC", Tf, 0},       {"VICMS", Tf, 0},      {"VBCST", Tf, 0},      {"VST", Tf, 0},
    {"VProd", Tf, 0},     {"VFrete", Tf, 0},     {"VSeg", Tf, 0},       {"VDesc", Tf, 0},
    {"vICMSDeson", Tf, 0}, {"VII", Tf, 0},       {"VIPI", Tf, 0},       {"VPIS", Tf, 0},
    {"VCOFINS", Tf, 0},   {"VOutro", Tf, 0},     {"VNF", Tf, 0},        {"VTotTrib", Tf, 0},
    {"VTribPerc", Tf, 0}, {"VTribFonte", Ts, 100}, {"vTotPago", Tf, 0}, {"vNFTot", Tf, 0},
    {"vCBS", Tf, 0},      {"vIBS", Tf, 0},       {"vIS", Tf, 0},        {"vTroco", Tf, 0},
    {"ValorApagar", Tf, 0}, {"VFCP", Tf, 0},     {"VFCPST", Tf, 0},     {"VFCPSTRet", Tf, 0},
    {"VIPIDevol", Tf, 0}, {"VTribChave", Ts, 30}, {"VTribFed", Tf, 0},  {"VTribEst", Tf, 0},
    {"VTribMun", Tf, 0}};

const TCampoDataSet kTransportador[] = {{"ModFrete", Ts, 20}, {"CNPJCPF", Ts, 18},
                                        {"XNome", Ts, 60},    {"IE", Ts, 15},
                                        {"XEnder", Ts, 60},   {"XMun", Ts, 60},
                                        {"UF", Ts, 2}};

const TCampoDataSet kVeiculo[] = {{"PLACA", Ts, 8}, {"UF", Ts, 2}, {"RNTC", Ts, 20}};

const TCampoDataSet kVolumes[] = {{"QVol", Tf, 0},  {"Esp", Ts, 60},   {"Marca", Ts, 60},
                                  {"NVol", Ts, 60}, {"PesoL", Tf, 0},  {"PesoB", Tf, 0}};

const TCampoDataSet kISSQN[] = {{"vSERV", Tf, 0}, {"vBC", Tf, 0}, {"vISS", Tf, 0},
                                {"vDescIncond", Tf, 0}, {"vISSRet", Tf, 0}};

const TCampoDataSet kFatura[] = {{"iForma", Ti, 0}, {"Pagamento", Ts, 20}, {"nFat", Ts, 60},
                                 {"vOrig", Tf, 0},  {"vDesc", Tf, 0},      {"vLiq", Tf, 0}};

const TCampoDataSet kLocal[] = {
    {"CNPJ", Ts, 18},   {"XLgr", Ts, 60}, {"Nro", Ts, 60},  {"XCpl", Ts, 60}, {"XBairro", Ts, 60},
    {"CMun", Ts, 7},    {"XMun", Ts, 60}, {"UF", Ts, 2},    {"XNome", Ts, 60}, {"CEP", Ts, 9},
    {"CPais", Ts, 4},   {"XPais", Ts, 60}, {"Fone", Ts, 17}, {"IE", Ts, 15}};

const TCampoDataSet kInformacoesAdicionais[] = {{"OBS", Ts, 6900}, {"LinhasOBS", Ti, 0},
                                                {"MensagemSEFAZ", Ts, 200}};

const TCampoDataSet kPagamento[] = {{"tPag", Ts, 50}, {"vPag", Tf, 0}, {"vTroco", Tf, 0},
                                    {"CNPJ", Ts, 50}, {"tBand", Ts, 50}, {"cAut", Ts, 20}};

}  // namespace

// Defined at each fill, not at construction.
const TCampoDataSet kEventos[] = {
    {"DescricaoTipoEvento", Ts, 150}, {"Modelo", Ts, 2},      {"Serie", Ts, 3},
    {"Numero", Ts, 9},               {"MesAno", Ts, 5},      {"Barras", Ts, 44},
    {"ChaveAcesso", Ts, 60},         {"cOrgao", Ti, 0},      {"tpAmb", Ts, 100},
    {"dhEvento", Td, 0},             {"TipoEvento", Ts, 6},  {"DescEvento", Ts, 100},
    {"nSeqEvento", Ti, 0},           {"versaoEvento", Ts, 10}, {"cStat", Ti, 0},
    {"xMotivo", Ts, 100},            {"nProt", Ts, 20},      {"dhRegEvento", Td, 0},
    {"xJust", Tb, 0},                {"xCondUso", Tb, 0},    {"xCorrecao", Tb, 0}};
const int kEventosQuantidade = static_cast<int>(std::size(kEventos));

const TCampoDataSet kInutilizacao[] = {
    {"ID", Ts, 44},       {"CNPJ", Ts, 20},     {"nProt", Ts, 20},   {"Modelo", Ti, 0},
    {"Serie", Ti, 0},     {"Ano", Ti, 0},       {"nNFIni", Ti, 0},   {"nNFFin", Ti, 0},
    {"xJust", Ts, 50},    {"versao", Ts, 20},   {"TpAmb", Ts, 32},   {"verAplic", Ts, 20},
    {"cStat", Ti, 0},     {"xMotivo", Ts, 50},  {"cUF", Ts, 2},      {"dhRecbto", Td, 0}};
const int kInutilizacaoQuantidade = static_cast<int>(std::size(kInutilizacao));

const std::vector<TDefinicaoDataSet>& DefinicoesDataSets() {
  static const std::vector<TDefinicaoDataSet> defs = [] {
    auto d = [](const char* nome, const TCampoDataSet* campos, std::size_t n) {
      return TDefinicaoDataSet{nome, campos, static_cast<int>(n)};
    };
    return std::vector<TDefinicaoDataSet>{
        d("Identificacao", kIdentificacao, std::size(kIdentificacao)),
        d("Emitente", kEmitente, std::size(kEmitente)),
        d("Destinatario", kDestinatario, std::size(kDestinatario)),
        d("DadosProdutos", kDadosProdutos, std::size(kDadosProdutos)),
        d("Parametros", kParametros, std::size(kParametros)),
        d("Duplicatas", kDuplicatas, std::size(kDuplicatas)),
        d("CalculoImposto", kCalculoImposto, std::size(kCalculoImposto)),
        d("Transportador", kTransportador, std::size(kTransportador)),
        d("Veiculo", kVeiculo, std::size(kVeiculo)),
        d("Volumes", kVolumes, std::size(kVolumes)),
        d("Eventos", nullptr, 0),
        d("ISSQN", kISSQN, std::size(kISSQN)),
        d("Fatura", kFatura, std::size(kFatura)),
        d("LocalRetirada", kLocal, std::size(kLocal)),
        d("LocalEntrega", kLocal, std::size(kLocal)),
        d("InformacoesAdicionais", kInformacoesAdicionais, std::size(kInformacoesAdicionais)),
        d("Pagamento", kPagamento, std::size(kPagamento)),
        d("Inutilizacao", nullptr, 0)};
  }();
  return defs;
}

const std::vector<const char*>& OrdemRegistro() {
  static const std::vector<const char*> ordem = {
      "Identificacao", "Emitente",     "Destinatario", "DadosProdutos", "CalculoImposto",
      "Transportador", "Veiculo",      "Volumes",      "Eventos",       "ISSQN",
      "Fatura",        "LocalRetirada", "LocalEntrega", "InformacoesAdicionais",
      "Pagamento",     "Parametros",   "Duplicatas",   "Inutilizacao"};
  return ordem;
}

void DefinirCampos(db::TMemTable& t, const TCampoDataSet* campos, int quantidade) {
  t.Close();
  // The definitions are always the same list: added on the first fill, kept afterwards.
  if (t.FieldDefs().empty())
    for (int i = 0; i < quantidade; ++i) t.AddFieldDef(campos[i].Nome, campos[i].Tipo, campos[i].Tamanho);
  t.CreateDataSet();
}

void GravarTexto(db::TDataSet& t, const char* campo, const std::string& valor) {
  db::TField& f = t.FieldByName(campo);
  f.SetAsString(f.Size() > 0 ? rtl::UTF8Copy(valor, 1, f.Size()) : valor);
}

}  // namespace printing
