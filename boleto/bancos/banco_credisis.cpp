#include "boleto/bancos/banco_credisis.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// CNAB 400 codes that CrediSIS reads or writes otherwise than Banco da Amazônia.
constexpr auto kOcorrencias400ProprioCredisis = std::to_array<TOcorrenciaBanco>({
    SoLeitura(3, toRetornoComandoRecusado),
    SoLeitura(7, toRetornoLiquidadoPorConta),
    SoEscrita(8, toRetornoLiquidadoPorConta),
    SoLeitura(9, toRetornoBaixaAutomatica),
    SoLeitura(97, toRetornoProtestoSustado),
});
constexpr auto kOcorrencias400Credisis = Juntar(kOcorrencias400ProprioCredisis, kOcorrencias400Convenio);

constexpr TTabelaOcorrencias kOcorrenciasCredisis{
    .Cnab240 = kOcorrencias240Convenio,
    .Cnab400 = kOcorrencias400Credisis,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TDadosBanco kDadosCredisis{
    .Nome = "CrediSIS",
    .Numero = 97,
    .Digito = 3,
    .TamanhoMaximoNossoNum = 6,
    .TamanhoAgencia = 4,
    .TamanhoConta = 12,
    .TamanhoCarteira = 2,
    .CodigosMoraAceitos = "123",
    .Ocorrencias = &kOcorrenciasCredisis,
};

// Liquidation motives of the CNAB 240 return.
constexpr TMotivo kLiquidacao240Credisis[] = {
    {1, "Por saldo"},
    {2, "Parcial"},
    {3, "No proprio banco"},
    {4, "Compensacao eletronica"},
    {5, "Compensacao convencional"},
    {6, "Por meio eletronico"},
    {7, "Apos feriado local"},
    {8, "Em cartorio"},
    {9, "Comandada banco"},
    {10, "Comandada cliente arquivo"},
    {11, "Comandada cliente on-line"},
    {12, "Decurso prazo - cliente"},
    {13, "Decurso prazo - banco"},
    {30, "Liquidação no Guichê de Caixa em cheque"},
};

// Motives of a refused entry in the CNAB 240 return.
constexpr TMotivo kEntradaRecusada240Credisis[] = {
    {1, "Codigo do banco invalido"},
    {2, "Codigo do registro detalhe invalido"},
    {3, "Codigo do segmento invalido"},
    {4, "Codigo de movimento nao permitido para carteira"},
    {5, "Codigo de movimento invalido"},
    {6, "Tipo/numero de inscricao do cedente invalidos"},
    {7, "Agencia/conta/DV invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {11, "Forma de cadastramento do titulo invalido"},
    {12, "Tipo de documento invalido"},
    {13, "Identificacao da emissao do boleto invalida"},
    {14, "Identificacao da distribuicao do boleto invalida"},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida"},
    {17, "Data de vencimento anterior a data de emissao"},
    {18, "Vencimento fora do prazo de operacao"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie do titulo nao permitida para a carteira"},
    {23, "Aceite invalido"},
    {24, "Data da emissao invalida"},
    {25, "Data da emissao posterior a data de entrada"},
    {26, "Codigo de juros de mora invalido"},
    {27, "Valor/taxa de juros de mora invalido"},
    {28, "Codigo do desconto invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {30, "Desconto a conceder nao confere"},
    {31, "Concessao de desconto - ja existe desconto anterior"},
    {32, "Valor do IOF invalido"},
    {33, "Valor do abatimento invalido"},
    {34, "Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "Valor a conceder nao confere"},
    {36, "Concessao de abatimento - ja existe abatimento anterior"},
    {37, "Codigo para protesto invalido"},
    {38, "Prazo para protesto invalido"},
    {39, "Pedido de protesto nao permitido para o titulo"},
    {40, "Titulo com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "Codigo para baixa/devolucao invalido"},
    {43, "Prazo para baixa/devolucao invalido"},
    {44, "Codigo da moeda invalido"},
    {45, "Nome do sacado nao informado"},
    {46, "Tipo/numero de inscricao do sacado invalidos"},
    {47, "Endereco do sacado nao informado"},
    {48, "CEP invalido"},
    {49, "CEP sem praca de cobranca (nao localizado)"},
    {50, "CEP referente a um banco correspondente"},
    {51, "CEP incompativel com a unidade da federacao"},
    {52, "Unidade da federacao invalida"},
    {53, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "Sacador/avalista nao informado"},
    {55, "Nosso numero no banco correspondente nao informado"},
    {56, "Codigo do banco correspondente nao informado"},
    {57, "Codigo da multa invalido"},
    {58, "Data da multa invalida"},
    {59, "Valor/percentual da multa invalido"},
    {60, "Movimento para titulo nao cadastrado"},
    {61, "Alteracao da agencia cobradora/DV invalida"},
    {62, "Tipo de impressao invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {64, "Numero da linha invalido"},
    {65, "Codigo do banco para debito invalido"},
    {66, "Agencia/conta/dv para debito invalido"},
    {67, "Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente"},
};

}  // namespace

TRUViBancoCredisis::TRUViBancoCredisis(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosCredisis) {}

std::string TRUViBancoCredisis::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.Documento = titulo.NossoNumero();
  fpModulo.Calcular();
  const int resto = fpModulo.ModuloFinal();
  return resto == 0 ? "1" : resto == 1 ? "0" : std::to_string(11 - resto);
}

std::string TRUViBancoCredisis::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const std::string digito = CalcularDigitoVerificador(titulo);
  // The number as an integer: an own number without digits raises the conversion error.
  const int64_t numero = rtl::StrToInt64(rtl::OnlyNumber(titulo.NossoNumero()));
  return rtl::IntToStrZero(fpNumero, 3) + digito + ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), 4) +
         ZerosEsquerda(rtl::OnlyNumber(c.Convenio), 6) + ZerosEsquerda(std::to_string(numero), 6);
}

std::string TRUViBancoCredisis::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return "00000" + MontarCampoNossoNumero(titulo);
}

std::string TRUViBancoCredisis::MontarCampoCodigoCedente(TRUViTitulo&) { return CampoAgenciaConta(Cedente()); }

std::string TRUViBancoCredisis::MontarCampoCarteira(TRUViTitulo& titulo) {
  const std::string& modalidade = Cedente().Modalidade;
  return modalidade.empty() ? titulo.Carteira() : titulo.Carteira() + "/" + modalidade;
}

std::string TRUViBancoCredisis::FormatarNossoNumero(TRUViTitulo& titulo) {
  const std::string& convenio = Cedente().Convenio;
  const std::string nossoNumero = titulo.NossoNumero();
  const auto n = convenio.size();
  if ((titulo.Carteira() == "16" || titulo.Carteira() == "18") && n == 6 &&
      CalcularTamMaximoNossoNumero(titulo.Carteira(), nossoNumero) == 17)
    return ZerosEsquerda(nossoNumero, 17);
  if (n <= 4) return ZerosEsquerda(convenio, 4) + ZerosEsquerda(nossoNumero, 7);
  if (n <= 6) {
    // Five places: the number's last five digits, and no number that needs more.
    const std::string significativos = SemZerosEsquerda(nossoNumero);
    if (significativos.size() > 5)
      throw ERUViBoleto("O nosso número " + nossoNumero + " não cabe nos 5 dígitos que o " + fpNome +
                        " reserva ao número com um convênio de " + std::to_string(n) + " caracteres");
    return ZerosEsquerda(convenio, 6) + ZerosEsquerda(significativos, 5);
  }
  if (n == 7) return ZerosEsquerda(convenio, 7) + rtl::RightStr(nossoNumero, 10);
  return nossoNumero;
}

std::string TRUViBancoCredisis::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kOcorrenciasCredisis, LayoutRemessa(), tipo);
}

std::string TRUViBancoCredisis::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  if (LayoutRemessa() == c240) {
    switch (tipo) {
      case toRetornoBaixaAutomatica: {
        const std::string texto = TextoMotivo(kLiquidacao240Credisis, codMotivo);
        return texto.empty() ? MotivoBaixaConvenio(c240, codMotivo) : texto;
      }
      case toRetornoLiquidado:
      case toRetornoLiquidadoSemRegistro: return TextoMotivo(kLiquidacao240Credisis, codMotivo);
      case toRetornoBaixaSolicitada:
      case toRetornoDebitoEmConta: return MotivoBaixaConvenio(c240, codMotivo);
      case toRetornoDebitoTarifas: return MotivoComCodigo(kMotivosTarifaFebraban, codMotivo);
      case toRetornoRegistroConfirmado: return TextoMotivo(kMotivosEntradaConfirmadaConvenio, codMotivo);
      case toRetornoRegistroRecusado: return TextoMotivo(kEntradaRecusada240Credisis, codMotivo);
      default: return "";
    }
  }
  switch (tipo) {
    case toRetornoBaixaAutomatica:
    case toRetornoBaixaSolicitada:
    case toRetornoDebitoEmConta: return MotivoBaixaConvenio(c400, codMotivo);
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro: return TextoMotivo(kMotivosLiquidacaoConvenio, codMotivo);
    case toRetornoRegistroConfirmado: return TextoMotivo(kMotivosEntradaConfirmadaConvenio, codMotivo);
    case toRetornoTipoCobrancaAlterado:
    case toRetornoTituloPagoEmCheque: return TextoMotivo(kMotivosTipoCobrancaConvenio, codMotivo);
    case toRetornoComandoRecusado: return TextoMotivo(kMotivosComandoRecusadoConvenio, codMotivo);
    default: return "";
  }
}

}  // namespace boleto

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// Detail of a convênio of up to 6 digits (type 1), CNAB 400: columns 32-101 of CrediSIS's layout
// between the columns both details share.
constexpr auto kDetalhe1Credisis400Meio = std::to_array<TCampoCnab>({
    {32, 37, 'X', "Número do convênio de cobrança do cedente"},
    {38, 62, 'X', "Código de controle da empresa"},
    {63, 73, 'X', "Nosso número"},
    {74, 74, 'X', "Dígito do nosso número"},
    {75, 76, '9', "Número da prestação"},
    {77, 78, '9', "Grupo de valor"},
    {79, 85, 'X', "Complemento do registro"},
    {86, 88, '9', "Variação da carteira"},
    {89, 89, '9', "Conta caução"},
    {90, 95, '9', "Código de responsabilidade"},
    {96, 101, '9', "Número do contrato"},
});
constexpr auto kDetalhe1Credisis400 =
    Juntar(kDetalheConvenio400Inicio, kDetalhe1Credisis400Meio, kDetalheConvenio400Fim);

constexpr auto kRegistrosCredisis = Juntar(kRegistros240Convenio, std::to_array<TRegistroCnab>({
    {"Header", 400, Marca400('0'), kHeaderConvenio400},
    {"Detalhe de convênio de 7 dígitos", 400, Marca400('7'), kDetalhe7Convenio400},
    {"Detalhe", 400, Marca400('1'), kDetalhe1Credisis400},
    {"Multa", 400, Marca400('5'), kMulta5Convenio400},
    {"Trailer", 400, Marca400('9'), kTrailerConvenio400},
}));
const TRegistroCnab& kRegHeaderArquivo240Credisis = kRegistrosCredisis[0];
const TRegistroCnab& kRegHeaderLote240Credisis = kRegistrosCredisis[1];
const TRegistroCnab& kRegP240Credisis = kRegistrosCredisis[2];
const TRegistroCnab& kRegQ240Credisis = kRegistrosCredisis[3];
const TRegistroCnab& kRegR240Credisis = kRegistrosCredisis[4];
const TRegistroCnab& kRegTrailerLote240Credisis = kRegistrosCredisis[5];
const TRegistroCnab& kRegTrailerArquivo240Credisis = kRegistrosCredisis[6];
const TRegistroCnab& kRegHeader400Credisis = kRegistrosCredisis[7];
const TRegistroCnab& kRegDetalhe7400Credisis = kRegistrosCredisis[8];
const TRegistroCnab& kRegDetalhe1400Credisis = kRegistrosCredisis[9];
const TRegistroCnab& kRegMulta400Credisis = kRegistrosCredisis[10];
const TRegistroCnab& kRegTrailer400Credisis = kRegistrosCredisis[11];

std::string Movimento240Credisis(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "50";
    case toRemessaCancelarInstrucao: return "51";
    case toRemessaAlterarDadosEmissaoBloqueto: return "31";
    default: return "01";
  }
}

// The CNAB 400 movement codes: the convênio layout's and the change of modality.
constexpr auto kMovimento400ProprioCredisis = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(40, toRemessaAlterarModalidade),
});
constexpr auto kMovimentos400CredisisLinhas = Juntar(kMovimento400ProprioCredisis, kMovimentos400Convenio);
constexpr TTabelaOcorrencias kMovimentos400Credisis{
    .Comum = kMovimentos400CredisisLinhas,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

// The especie codes; CNAB 240 writes "NE" where CNAB 400 writes "ME" as 21.
constexpr TEspecieBanco kEspecies240Credisis[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"},
                                                  {"RC", "17"},  {"NE", "21"},  {"NF", "23"}};
constexpr TEspecieBanco kEspecies400Credisis[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"},
                                                  {"RC", "17"},  {"ME", "21"},  {"NF", "23"}};

// The protest code of segment P from the negativation or protest the title asks for.
std::string CodigoProtesto240Credisis(const TRUViTitulo& t) {
  const std::string negativar = t.TipoDiasNegativacao == diUteis ? "5" : "4";
  switch (t.CodigoNegativacao) {
    case cnProtestarCorrido: return "1";
    case cnProtestarUteis: return "2";
    case cnNaoProtestar: return "3";
    case cnNegativar: return negativar;
    case cnNaoNegativar: return "6";
    default:
      if (t.DataNegativacao > 0) return negativar;
      if (t.DataProtesto > 0) return t.TipoDiasProtesto == diUteis ? "2" : "1";
      return "3";
  }
}

}  // namespace

std::span<const TRegistroCnab> TRUViBancoCredisis::RegistrosCnab() const { return kRegistrosCredisis; }

std::string TRUViBancoCredisis::GerarRegistroHeader240(int numeroRemessa) {
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string inscricao = InscricaoCedente240(c, fpNome);
  const std::string documento = Documento(c.CNPJCPF());
  const std::string convenio = ZerosEsquerda(c.Convenio, 20);
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const std::string data = DataCnab(agora, "ddmmyyyy");
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegHeaderArquivo240Credisis,
                        {banco, "0000", "0", "", inscricao, documento, convenio, c.Agencia(), "", conta,
                         DigitoOuZero(c.ContaDigito), "", rtl::UpperCase(rtl::RemoveAccents(c.NomeCedente)),
                         "097CENTRALCREDI", "", "1", data, rtl::FormatDateTime("hhnnss", agora), remessa, "101",
                         Brancos(5), "", "", Brancos(11) + "CSP"}) +
         "\r\n" +
         MontarRegistro(kRegHeaderLote240Credisis,
                        {banco, "0001", "1", "R", "01", "", "060", "", inscricao, documento, convenio, c.Agencia(), "",
                         conta, DigitoOuZero(c.ContaDigito), "", c.NomeCedente, "", "", remessa, data, Brancos(8),
                         ""});
}

std::string TRUViBancoCredisis::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string nossoNumero = MontarCampoNossoNumero(titulo);
  const std::string movimento = Movimento240Credisis(titulo.OcorrenciaOriginal.Tipo);
  titulo.EspecieDoc = CodigoEspecie(kEspecies240Credisis, titulo.EspecieDoc);
  const std::string emissao = EmissaoDistribuicao240(c.ResponEmissao, fpNome);
  const int i = IndiceTitulo(titulo);
  const auto seq = [i](int segmento) { return std::to_string(3 * i + segmento); };

  const bool juros = titulo.ValorMoraJuros > 0;
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const std::string diasProtesto =
      titulo.DataProtesto > titulo.Vencimento()
          ? DiasQueCabem(DiasEntre(titulo.Vencimento(), titulo.DataProtesto), CampoDaColuna(kSegmentoPFebraban240, 222),
                         "DiasDeProtesto")
          : "00";
  std::string registros = MontarRegistro(
      kRegP240Credisis,
      {banco, "0001", "3", seq(1), "P", "", movimento, c.Agencia(), "", c.Conta(), DigitoOuZero(c.ContaDigito), "",
       nossoNumero, "1", "1", "", emissao, titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), c.Agencia(), "", titulo.EspecieDoc, titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), juros ? "1" : "3",
       juros ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0", juros ? Centavos(titulo.ValorMoraJuros) + "00" : "0",
       !desconto ? "0" : titulo.DataDesconto > 0 ? "1" : "3", desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0",
       desconto ? Centavos(titulo.ValorDesconto) + "00" : "0", Brancos(15), Brancos(15), titulo.SeuNumero,
       CodigoProtesto240Credisis(titulo), diasProtesto, " ", Brancos(3), "09", Brancos(10), ""});

  const std::string cep = rtl::OnlyNumber(s.CEP);
  registros += "\r\n" + MontarRegistro(kRegQ240Credisis,
                                       {banco, "0001", "3", seq(2), "Q", "", movimento, s.Pessoa == pJuridica ? "2" : "1",
                                        Documento(s.CNPJCPF), s.NomeSacado,
                                        s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                                        rtl::Copy(cep, 1, 5), rtl::Copy(cep, 6, 3), s.Cidade, s.UF, " ", Brancos(15),
                                        "", banco, nossoNumero, ""});

  const std::string desconto2 = TipoDescontoToString(titulo.TipoDesconto2);
  const bool multa = titulo.PercentualMulta > 0;
  registros += "\r\n" +
               MontarRegistro(kRegR240Credisis,
                              {banco, "0001", "3", seq(3), "R", "", movimento, desconto2,
                               desconto2 == "0" ? "0" : DataCnab(titulo.DataDesconto2, "ddmmyyyy"),
                               titulo.ValorDesconto2 > rtl::Currency(0) ? Centavos(titulo.ValorDesconto2) : Brancos(15),
                               "0", Brancos(8), Brancos(15), multa ? "2" : "1",
                               multa ? DataCnab(titulo.DataMulta, "ddmmyyyy") : Brancos(8),
                               multa ? std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)) + "00" : "0", "",
                               titulo.Instrucao1, titulo.Instrucao2, "", Brancos(8), Brancos(3), Brancos(5), "",
                               Brancos(12), "", " ", ""});
  return registros;
}

std::string TRUViBancoCredisis::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const int entradas = remessa.Count();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  return MontarRegistro(kRegTrailerLote240Credisis,
                        {banco, "0001", "5", "", std::to_string(3 * entradas - 1), "0", "0", Brancos(6), Brancos(17),
                         Brancos(6), Brancos(17), Brancos(6), Brancos(17), "", ""}) +
         "\r\n" +
         MontarRegistro(kRegTrailerArquivo240Credisis,
                        {banco, "9999", "9", "", "1", std::to_string(3 * (entradas - 1) + 4), Brancos(6), ""});
}

void TRUViBancoCredisis::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const std::string convenio = rtl::Trim(c.Convenio);
  const bool longo = convenio.size() > 6;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400Credisis,
      {"0", "1", "REMESSA", "01", "COBRANCA", rtl::RightStr(c.Agencia(), 4), c.AgenciaDigito, rtl::RightStr(c.Conta(), 8),
       c.ContaDigito, longo ? "0" : convenio, c.NomeCedente, "097097CENTRALCRED", DataCnab(Agora(), "ddmmyy"),
       std::to_string(numeroRemessa), "", longo ? ZerosEsquerda(convenio, 7) : "", "", "1"})));
}

void TRUViBancoCredisis::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  // A carteira that is not a number raises the conversion error.
  const int carteira = rtl::StrToInt(titulo.Carteira());
  const bool semNossoNumero = carteira == 11 || carteira == 31 || carteira == 51 ||
                              ((carteira == 12 || carteira == 15 || carteira == 17) && c.ResponEmissao != tbCliEmite);
  const std::string nossoNumero = semNossoNumero ? std::string(20, '0') : FormatarNossoNumero(titulo);
  const std::string digito = semNossoNumero ? " " : CalcularDigitoVerificador(titulo);
  std::string caracteristica = Brancos(5);
  if (carteira == 11 || carteira == 17) {
    if (c.CaracTitulo == tcVinculada) caracteristica = "02VIN";
    if (c.CaracTitulo == tcDescontada) caracteristica = "04DSC";
    if (c.CaracTitulo == tcVendor) caracteristica = "08VDR";
  }

  // The first instruction: the protest a protest date after the due date asks for (3, 4 or 5
  // days by its own code, any other count as "06" and the days), else "07".
  std::string instrucao;
  std::string dias = Brancos(2);
  const std::string instrucao1 = rtl::Trim(titulo.Instrucao1);
  if (titulo.DataProtesto > 0 && titulo.DataProtesto > titulo.Vencimento()) {
    const int64_t d = DiasEntre(titulo.Vencimento(), titulo.DataProtesto);
    instrucao = d >= 3 && d <= 5 ? rtl::IntToStrZero(d, 2) : "06";
    if (instrucao == "06")
      dias = ZerosEsquerda(DiasQueCabem(d, CampoDaColuna(kDetalheConvenio400Fim, 392), "DiasDeProtesto"), 2);
    if (!instrucao1.empty() && ZerosEsquerda(instrucao1, 2) != instrucao)
      throw ERUViBoleto("Instrucao1 \"" + titulo.Instrucao1 + "\" do título " + titulo.NumeroDocumento +
                        " não é a instrução de protesto " + instrucao + " que a data de protesto pede no campo \"" +
                        std::string(CampoDaColuna(kDetalheConvenio400Fim, 157).Nome) + "\" (posições 157-158)");
  } else {
    titulo.Instrucao1 = "07";
    instrucao = "07";
  }
  std::string dataDesconto = "000000";
  if (titulo.ValorDesconto > rtl::Currency(0))
    dataDesconto = titulo.DataDesconto > rtl::EncodeDate(2000, 1, 1) ? DataCnab(titulo.DataDesconto, "ddmmyy") : "777777";
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "00";
  const std::string convenio = rtl::Trim(c.Convenio);
  const bool longo = convenio.size() > 6;
  const std::string modalidade = rtl::Trim(c.Modalidade);

  const int sequencia = remessa.Count() + 1;
  const std::string inicio[] = {longo ? "7" : "1", c.TipoInscricao == pFisica ? "01" : "02", Documento(c.CNPJCPF()),
                                c.Agencia(), c.AgenciaDigito, rtl::RightStr(c.Conta(), 8), c.ContaDigito};
  const std::string fim[] = {caracteristica, titulo.Carteira(), EscreverCodigo(kMovimentos400Credisis, titulo.OcorrenciaOriginal.Tipo),
                             titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"),
                             Centavos(titulo.ValorDocumento()), "001", "0000", "",
                             ZerosEsquerda(CodigoEspecie(kEspecies400Credisis, titulo.EspecieDoc), 2),
                             titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"), instrucao,
                             rtl::Trim(titulo.Instrucao2), Centavos(titulo.ValorMoraJuros), dataDesconto,
                             Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
                             pessoa, Documento(s.CNPJCPF), s.NomeSacado, "",
                             rtl::Trim(s.Logradouro) + ", " + rtl::Trim(s.Numero) + ", " + rtl::Trim(s.Complemento),
                             rtl::Trim(s.Bairro), BrancosEsquerda(rtl::OnlyNumber(s.CEP), 8), rtl::Trim(s.Cidade), s.UF,
                             titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : "", dias, "",
                             std::to_string(sequencia)};
  std::string detalhe;
  if (longo)
    detalhe = MontarRegistro(kRegDetalhe7400Credisis,
                             {inicio[0], inicio[1], inicio[2], inicio[3], inicio[4], inicio[5], inicio[6],
                              BrancosEsquerda(convenio, 7), titulo.SeuNumero, semNossoNumero ? "0" : nossoNumero,
                              "00", "00", "", "", "",
                              modalidade, "0", "0", fim[0], fim[1], fim[2], fim[3], fim[4], fim[5], fim[6], fim[7],
                              fim[8], fim[9], fim[10], fim[11], fim[12], fim[13], fim[14], fim[15], fim[16], fim[17],
                              fim[18], fim[19], fim[20], fim[21], fim[22], fim[23], fim[24], fim[25], fim[26], fim[27],
                              fim[28], fim[29], fim[30], fim[31]});
  else
    detalhe = MontarRegistro(kRegDetalhe1400Credisis,
                             {inicio[0], inicio[1], inicio[2], inicio[3], inicio[4], inicio[5], inicio[6],
                              BrancosEsquerda(convenio, 6), titulo.SeuNumero, BrancosEsquerda(nossoNumero, 11), digito,
                              "00", "00", "", modalidade, "0", "0", "0", fim[0], fim[1], fim[2], fim[3], fim[4], fim[5],
                              fim[6], fim[7], fim[8], fim[9], fim[10], fim[11], fim[12], fim[13], fim[14], fim[15],
                              fim[16], fim[17], fim[18], fim[19], fim[20], fim[21], fim[22], fim[23], fim[24], fim[25],
                              fim[26], fim[27], fim[28], fim[29], fim[30], fim[31]});
  const bool multa = titulo.PercentualMulta > 0;
  const std::string registroMulta = MontarRegistro(
      kRegMulta400Credisis, {"5", "99", multa ? "2" : "9", multa ? DataCnab(titulo.DataMoraJuros, "ddmmyy") : "0",
                             std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)), "",
                             std::to_string(sequencia + 1)});
  remessa.Add(rtl::UpperCase(detalhe));
  remessa.Add(rtl::UpperCase(registroMulta));
}

void TRUViBancoCredisis::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegTrailer400Credisis, {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoCredisis::LerRetorno240(const TLinhasRetorno& retorno) {
  LerHeader240Convenio(*this, retorno, 41);
  LerDetalhes240(*this, retorno,
                 {.InicioNossoNumero = 52, .FimNossoNumero = 57, .OutrosSegmentosComoU = false,
                  .DocumentoDoNossoNumero = true});
}

void TRUViBancoCredisis::LerRetorno400(const TLinhasRetorno& retorno) {
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  const TLeituraRetorno400& leitura = LeituraConvenio400(Cedente().Convenio);
  fpTamanhoMaximoNossoNum = leitura.TamanhoNossoNumero;
  LerRetorno400Convenio(*this, retorno, leitura);
}

}  // namespace boleto
