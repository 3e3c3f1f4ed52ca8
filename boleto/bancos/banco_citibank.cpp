#include "boleto/bancos/banco_citibank.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrenciasCitiBank[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02 - Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03 - Transacao Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06 - Liquidacao / Pagamento"),
    Ocorrencia(7, toRetornoDescontoConcedido, "07 - Desconto Concedido"),
    Ocorrencia(10, toRetornoBaixadoPorDevolucao, "10 - Baixa / Devolucao"),
    SoLeitura(18, toRetornoBaixadoPorDevolucao),
    Ocorrencia(11, toRetornoTituloEmSer, "11 - Em Ser (a vencer)"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12 - Abatimento Concedido"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14 - Vencimento e/ou Valor Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15 - Pago em Cartorio"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17 - Liquidacao apos Baixa"),
    Ocorrencia(19, toRetornoConfInstrucaoProtesto, "19 - Confirmacao Instrucao de Protesto"),
    Ocorrencia(20, toRetornoConfInstrucaoSustacaoProtesto, "20 - Confirmacao Sustacao de Protesto"),
    Ocorrencia(21, toRetornoConfRecPedidoExclusaoNegativacao, "21 - Confirmacao Exclusao Serasa"),
    Ocorrencia(22, toRetornoConfRecPedidoNegativacao, "22 - Titulo Enviado para Negativacao"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23 - Titulo Enviado a Cartorio"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26 - Instrucao Rejeitada"),
    Ocorrencia(29, toRetornoAlegacaoDoSacado, "29 - Alegacao do Sacado"),
    Ocorrencia(31, toRetornoConfEntradaNegativacao, "31 - Titulo Negativado na Serasa"),
    SoLeitura(95, toRetornoConfEntradaNegativacao),
    Ocorrencia(34, toRetornoRetiradoDeCartorio, "34 - Titulo Retirado de Cartorio"),
    Ocorrencia(51, toRetornoCustasCartorioDistribuidor, "51 - Custa de Distribuicao"),
    Ocorrencia(52, toRetornoCustasSustacao, "52 - Custa de Sustacao"),
    Ocorrencia(53, toRetornoCustasProtesto, "53 - Custa de Protesto"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasCitiBank{.Comum = kOcorrenciasCitiBank};

constexpr TDadosBanco kDadosCitiBank{
    .Nome = "CITIBANK",
    .Numero = 745,
    .Digito = 5,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 5,
    .TamanhoConta = 12,
    .TamanhoCarteira = 3,
    .Ocorrencias = &kTabelaOcorrenciasCitiBank,
};

// --- CNAB 240 -------------------------------------------------------------------------------

constexpr TCampoCnab kHeaderArquivo240CitiBank[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Brancos"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "CNPJ/CPF da empresa"},
    {33, 52, 'X', "Código da empresa"},
    {53, 57, '9', "Agência"},
    {58, 58, 'X', "Branco"},
    {59, 70, '9', "Conta"},
    {71, 72, 'X', "Brancos"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Brancos"},
    {143, 143, '9', "Código remessa"},
    {144, 151, '9', "Data de geração"},
    {152, 157, '9', "Hora de geração"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação"},
    {172, 240, 'X', "Brancos"},
};

constexpr TCampoCnab kHeaderLote240CitiBank[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, 'X', "Brancos"},
    {14, 16, '9', "Versão do layout do lote"},
    {17, 17, 'X', "Branco"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "CNPJ/CPF da empresa"},
    {34, 53, 'X', "Código da empresa"},
    {54, 58, '9', "Agência"},
    {59, 59, 'X', "Branco"},
    {60, 71, '9', "Conta"},
    {72, 73, 'X', "Brancos"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 183, 'X', "Mensagens"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação"},
    {200, 207, '9', "Data do crédito"},
    {208, 240, 'X', "Brancos"},
};

constexpr TCampoCnab kSegmentoP240CitiBank[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 22, '9', "Agência"},
    {23, 23, 'X', "Branco"},
    {24, 35, '9', "Conta"},
    {36, 37, 'X', "Brancos"},
    {38, 49, 'X', "Nosso número"},
    {50, 57, 'X', "Brancos"},
    {58, 58, 'X', "Carteira"},
    {59, 59, '9', "Forma de cadastramento"},
    {60, 60, 'X', "Branco"},
    {61, 61, '9', "Emissão do boleto"},
    {62, 62, '9', "Distribuição do boleto"},
    {63, 72, 'X', "Número do documento"},
    {73, 77, 'X', "Brancos"},
    {78, 85, '9', "Data de vencimento"},
    {86, 100, '9', "Valor do título"},
    {101, 105, '9', "Agência cobradora"},
    {106, 106, 'X', "Branco"},
    {107, 108, '9', "Espécie do título"},
    {109, 109, 'X', "Aceite"},
    {110, 117, '9', "Data de emissão"},
    {118, 118, '9', "Código de juros"},
    {119, 126, '9', "Data de juros"},
    {127, 141, '9', "Juros de mora"},
    {142, 142, '9', "Código de desconto"},
    {143, 150, '9', "Data de desconto"},
    {151, 165, '9', "Valor do desconto"},
    {166, 180, '9', "Valor do IOF"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Uso da empresa"},
    {221, 221, '9', "Código de protesto"},
    {222, 223, '9', "Prazo para protesto"},
    {224, 224, '9', "Código de baixa"},
    {225, 227, 'X', "Brancos"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato"},
    {240, 240, 'X', "Branco"},
};

constexpr TCampoCnab kSegmentoQ240CitiBank[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 18, '9', "Tipo de inscrição do sacado"},
    {19, 33, '9', "CNPJ/CPF do sacado"},
    {34, 73, 'X', "Nome do sacado"},
    {74, 113, 'X', "Endereço do sacado"},
    {114, 128, 'X', "Bairro do sacado"},
    {129, 133, '9', "CEP do sacado"},
    {134, 136, '9', "Sufixo do CEP"},
    {137, 151, 'X', "Cidade do sacado"},
    {152, 153, 'X', "UF do sacado"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "CNPJ/CPF do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 218, '9', "Banco correspondente e nosso número"},
    {219, 240, 'X', "Brancos"},
};

constexpr TCampoCnab kTrailerLote240CitiBank[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Brancos"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança simples"},
    {30, 46, '9', "Valor total dos títulos em cobrança simples"},
    {47, 115, '9', "Zeros"},
    {116, 240, 'X', "Brancos"},
};

constexpr TCampoCnab kTrailerArquivo240CitiBank[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Brancos"},
    {18, 23, '9', "Quantidade de lotes"},
    {24, 29, '9', "Quantidade de registros"},
    {30, 35, '9', "Quantidade de contas"},
    {36, 240, 'X', "Brancos"},
};

// --- CNAB 400 -------------------------------------------------------------------------------

constexpr TCampoCnab kHeader400CitiBank[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Identificação do serviço"},
    {27, 46, '9', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 105, '9', "Densidade de gravação"},
    {106, 108, 'X', "Sigla do sistema"},
    {109, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kDetalhe400CitiBank[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 2, '9', "Zero"},
    {3, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "CNPJ/CPF da empresa"},
    {18, 37, '9', "Código da empresa"},
    {38, 62, '9', "Seu número"},
    {63, 64, '9', "Espécie do título"},
    {65, 76, '9', "Seu número"},
    {77, 81, 'X', "Brancos"},
    {82, 82, '9', "Zero"},
    {83, 88, '9', "Data do segundo desconto"},
    {89, 101, '9', "Valor do segundo desconto"},
    {102, 107, 'X', "Brancos"},
    {108, 108, '9', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, '9', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, '9', "Espécie"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 196, 'X', "Brancos"},
    {197, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 393, 'X', "Sacador/avalista ou mensagem"},
    {394, 394, '9', "Nove"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kMensagem400CitiBank[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 81, 'X', "Mensagem 2"},
    {82, 161, 'X', "Mensagem 3"},
    {162, 241, 'X', "Mensagem 4"},
    {242, 321, 'X', "Mensagem 5"},
    {322, 327, '9', "Data do segundo desconto"},
    {328, 340, '9', "Valor do segundo desconto"},
    {341, 346, '9', "Data do terceiro desconto"},
    {347, 359, '9', "Valor do terceiro desconto"},
    {360, 366, 'X', "Brancos"},
    {367, 369, '9', "Carteira"},
    {370, 374, '9', "Agência"},
    {375, 381, '9', "Conta"},
    {382, 382, 'X', "Dígito da conta"},
    {383, 393, '9', "Nosso número"},
    {394, 394, '9', "Dígito do nosso número"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kAvalista400CitiBank[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 46, 'X', "Endereço do sacador/avalista"},
    {47, 54, 'Z', "CEP do sacador/avalista"},
    {55, 74, 'X', "Cidade do sacador/avalista"},
    {75, 76, 'X', "UF do sacador/avalista"},
    {77, 366, 'X', "Brancos"},
    {367, 369, '9', "Carteira"},
    {370, 374, '9', "Agência"},
    {375, 381, '9', "Conta"},
    {382, 382, 'X', "Dígito da conta"},
    {383, 393, '9', "Nosso número"},
    {394, 394, 'X', "Dígito do nosso número"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistrosCitiBank[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240CitiBank},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240CitiBank},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240CitiBank},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240CitiBank},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLote240CitiBank},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivo240CitiBank},
    {"Header", 400, Marca400('0'), kHeader400CitiBank},
    {"Transação", 400, Marca400('1'), kDetalhe400CitiBank},
    {"Mensagem", 400, Marca400('2'), kMensagem400CitiBank},
    {"Sacador/avalista", 400, Marca400('7'), kAvalista400CitiBank},
};

std::string InscricaoCitiBank(TRUViPessoa pessoa) {
  return pessoa == pFisica ? "1" : pessoa == pJuridica ? "2" : "9";
}

std::string DocumentoCitiBank(const std::string& documento) { return rtl::UpperCase(rtl::OnlyAlphaNum(documento)); }

// The number the digits of `texto` make, without leading zeros ("0" for none).
std::string NumeroDosDigitos(const std::string& texto) {
  const std::string n = SemZerosEsquerda(rtl::OnlyNumber(texto));
  return n.empty() ? "0" : n;
}

// The interest a day of the title, in reais.
double MoraDiaCitiBank(const TRUViTitulo& t) {
  const double valor = t.ValorDocumento().ToDouble();
  switch (t.CodigoMoraJuros) {
    case cjValorDia: return t.ValorMoraJuros;
    case cjTaxaMensal: return t.ValorMoraJuros * valor / 100 / 30;
    case cjValorMensal: return t.ValorMoraJuros / 30;
    case cjTaxaDiaria: return t.ValorMoraJuros * valor / 100;
    default: return 0;
  }
}

}  // namespace

const TRegistroCnab& RegistroMensagem400CitiBank() { return kRegistrosCitiBank[8]; }
const TRegistroCnab& RegistroAvalista400CitiBank() { return kRegistrosCitiBank[9]; }

TRUViBancoCitiBank::TRUViBancoCitiBank(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosCitiBank) {}

std::span<const TRegistroCnab> TRUViBancoCitiBank::RegistrosCnab() const { return kRegistrosCitiBank; }

std::string TRUViBancoCitiBank::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int resto = RestoModulo11(titulo.NossoNumero(), false);
  return resto <= 1 ? "0" : std::to_string(11 - resto);
}

std::string TRUViBancoCitiBank::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const std::string conta = rtl::OnlyNumber(c.Conta() + c.ContaDigito);
  return "3" + ZerosEsquerda(titulo.Carteira(), 3) + rtl::Copy(conta, 2, 9) +
         rtl::Copy(titulo.NossoNumero() + CalcularDigitoVerificador(titulo), 1, 12);
}

std::string TRUViBancoCitiBank::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoCitiBank::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  std::string texto = rtl::RightStr(c.Agencia(), 5);
  if (!rtl::Trim(c.AgenciaDigito).empty()) texto += "-" + c.AgenciaDigito;
  texto += "/" + c.Conta();
  if (!rtl::Trim(c.ContaDigito).empty()) texto += "-" + c.ContaDigito;
  return texto;
}

std::string TRUViBancoCitiBank::GerarRegistroHeader240(int numeroRemessa) {
  fValorTotalDocs = 0;
  const TRUViCedente& c = Cedente();
  const std::string inscricao = c.TipoInscricao == pFisica ? "1" : "2";
  const std::string documento = DocumentoCitiBank(c.CNPJCPF());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const rtl::TDateTime agora = Agora();
  return MontarRegistro(kRegistrosCitiBank[0],
                        {"745", "0", "0", "", inscricao, documento, c.CodigoCedente, "0", "", conta, "",
                         c.NomeCedente, "CITIBANK", "", "1", DataCnab(agora, "ddmmyyyy"),
                         rtl::FormatDateTime("hhnnss", agora), std::to_string(numeroRemessa), "040", "01600", ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosCitiBank[1],
                        {"745", "1", "1", "R", "1", "", "041", "", inscricao, documento, c.CodigoCedente, "0", "",
                         conta, "", c.NomeCedente, "", "0", DataCnab(agora, "ddmmyyyy"), "0", ""});
}

std::string TRUViBancoCitiBank::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const int i = IndiceTitulo(titulo);
  static constexpr TOcorrenciaBanco kMovimentos[] = {
      SoEscrita(2, toRemessaBaixar),    SoEscrita(4, toRemessaConcederAbatimento),
      SoEscrita(7, toRemessaConcederDesconto), SoEscrita(6, toRemessaAlterarVencimento),
      SoEscrita(9, toRemessaProtestar), SoEscrita(11, toRemessaSustarProtesto),
  };
  static constexpr TTabelaOcorrencias kTabelaMovimentos{.Comum = kMovimentos, .CodigoNaoListado = "01"};
  const std::string movimento = MovimentoDoTitulo(titulo, EscreverCodigo(kTabelaMovimentos, titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string especie =
      rtl::SameText(titulo.EspecieDoc, "DM") || rtl::SameText(titulo.EspecieDoc, "DMI") ? "03" : "99";
  const rtl::TDateTime vencimento = rtl::DateOf(titulo.Vencimento());
  const bool protesto = titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > vencimento;
  const std::string emissao = c.ResponEmissao == tbBancoEmite ? "1" : "2";
  std::string endereco = s.Logradouro;
  if (!s.Numero.empty()) endereco += ", " + s.Numero;
  const std::string cep = ZerosEsquerda(rtl::OnlyNumber(s.CEP), 8);
  const bool semAvalista = ZerosEsquerda(a.CNPJCPF, 15) == std::string(15, '0');
  const std::string conta = rtl::OnlyNumber(c.Conta());
  fValorTotalDocs += titulo.ValorDocumento().ToDouble();
  return MontarRegistro(
             kRegistrosCitiBank[2],
             {"745", "1", "3", std::to_string(2 * i + 1), "P", "", movimento, "0", "", conta, "",
              titulo.NossoNumero() + CalcularDigitoVerificador(titulo), "",
              c.Modalidade.empty() ? std::string() : c.Modalidade.substr(0, 1), "1", "", emissao, emissao,
              titulo.NumeroDocumento, "", DataCnab(titulo.Vencimento(), "ddmmyyyy"), Centavos(titulo.ValorDocumento()),
              "0", "", especie, titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"), "1",
              "0", Centavos(titulo.ValorMoraJuros), "1",
              titulo.ValorDesconto != rtl::Currency(0) ? DataCnab(titulo.Vencimento(), "ddmmyyyy") : "0",
              Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
              titulo.NumeroDocumento, protesto ? "1" : "3",
              protesto ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto") : "0",
              titulo.DataBaixa > 0 && rtl::DateOf(titulo.DataBaixa) > vencimento ? "1" : "2", "", "09", "0", ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosCitiBank[3],
                        {"745", "1", "3", std::to_string(2 * i + 2), "Q", "", movimento, InscricaoCitiBank(s.Pessoa),
                         DocumentoCitiBank(s.CNPJCPF), s.NomeSacado, rtl::Trim(endereco), s.Bairro, cep.substr(0, 5),
                         cep.substr(5, 3), s.Cidade, s.UF, semAvalista ? "0" : InscricaoCitiBank(a.Pessoa),
                         rtl::OnlyNumber(a.CNPJCPF), a.NomeAvalista, "0", ""});
}

std::string TRUViBancoCitiBank::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const int c = remessa.Count();
  const std::string trailer =
      MontarRegistro(kRegistrosCitiBank[4], {"745", "1", "5", "", std::to_string(2 * c), std::to_string(c - 1),
                                              Centavos(fValorTotalDocs), "0", ""}) +
      "\r\n" +
      MontarRegistro(kRegistrosCitiBank[5], {"745", "9999", "9", "", "1", std::to_string(2 * c + 2), "0", ""});
  return trailer;
}

void TRUViBancoCitiBank::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosCitiBank[6], {"01REMESSA01", "COBRANCA", c.Convenio, c.NomeCedente, "745", "CITIBANK",
                              DataCnab(Agora(), "ddmmyy"), "01600", "BPI", "", "1"})));
}

std::string TRUViBancoCitiBank::MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) {
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  if (titulo.Mensagem.Count() < 2) return "";
  const auto linha = [&](int i) {
    return i < titulo.Mensagem.Count() ? rtl::UpperCase(rtl::RemoveAccents(titulo.Mensagem[i])) : std::string();
  };
  const TRUViCedente& c = Cedente();
  return MontarRegistro(
      kRegistrosCitiBank[8],
      {"2", linha(1), linha(2), linha(3), linha(4), DataCnab(titulo.DataDesconto2, "ddmmyy"),
       Centavos(titulo.ValorDesconto2), DataCnab(titulo.DataDesconto3, "ddmmyy"), Centavos(titulo.ValorDesconto3), "",
       NumeroDosDigitos(titulo.Carteira()), NumeroDosDigitos(c.Agencia()), NumeroDosDigitos(c.Conta()),
       c.ContaDigito, nossoNumero, digito, std::to_string(registros)});
}

void TRUViBancoCitiBank::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  if (titulo.OcorrenciaOriginal.Tipo != toRemessaRegistrar)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                      ": o registro só tem código para a entrada de títulos (" +
                      titulo.OcorrenciaOriginal.Descricao() + ")");
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string especie =
      rtl::SameText(titulo.EspecieDoc, "DM") ? "02" : rtl::SameText(titulo.EspecieDoc, "DMI") ? "00" : "99";
  std::string avalista;
  if (!a.CNPJCPF.empty())
    avalista = rtl::Copy(ZerosEsquerda(DocumentoCitiBank(a.CNPJCPF), 15) + "  " + a.NomeAvalista, 1, 42);
  else if (titulo.Mensagem.Count() > 0)
    avalista = titulo.Mensagem[0];
  const rtl::TDateTime desconto = titulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? titulo.DataDesconto : 0;
  const std::string movimento = "01";
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosCitiBank[7],
      {"1", "0", DefineTipoInscricaoCedente(), DocumentoCitiBank(c.CNPJCPF()), c.Convenio, titulo.SeuNumero, especie,
       titulo.SeuNumero, "", "0", DataCnab(titulo.DataDesconto2, "ddmmyy"), Centavos(titulo.ValorDesconto2), "",
       NumeroDosDigitos(titulo.Carteira()), movimento, titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"),
       Centavos(titulo.ValorDocumento()), "745", "0", "01", "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       InstrucoesProtestoBaixa400(titulo, movimento), Centavos(MoraDiaCitiBank(titulo)), DataCnab(desconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), "", Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       DefineTipoInscricaoSacado(titulo), DocumentoCitiBank(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + " " + s.Numero + " " + s.Complemento + " ", s.Bairro, s.CEP, s.Cidade, s.UF, avalista, "9",
       std::to_string(remessa.Count() + 1)})));
  const std::string mensagem = MontaInstrucoesCNAB400(titulo, remessa.Count() + 1);
  if (!mensagem.empty()) remessa.Add(rtl::UpperCase(mensagem));
  if (!a.NomeAvalista.empty()) {
    std::string nossoNumero, digito;
    MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistrosCitiBank[9],
        {"7", rtl::Trim(a.Logradouro + " " + a.Numero + " " + a.Bairro), rtl::OnlyNumber(a.CEP), a.Cidade, a.UF, "",
         NumeroDosDigitos(titulo.Carteira()), NumeroDosDigitos(c.Agencia()), NumeroDosDigitos(c.Conta()),
         c.ContaDigito.empty() ? std::string() : c.ContaDigito.substr(0, 1), nossoNumero, digito,
         std::to_string(remessa.Count() + 1)})));
  }
}

void TRUViBancoCitiBank::LerRetorno400(const TLinhasRetorno& retorno) {
  ExigirDetalheRetorno(Boleto(), retorno);
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  if (Boleto().LerNossoNumeroCompleto) fpTamanhoMaximoNossoNum = 12;
  TRUViBancoClass::LerRetorno400(retorno);
}

void TRUViBancoCitiBank::LerRetorno400Transacao4(std::string_view linha, TRUViTitulo* titulo) {
  LerPixTransacao4(linha, titulo);
}

}  // namespace boleto
