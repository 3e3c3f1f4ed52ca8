-- What the service-note dialog (emission/servico) reads and writes besides the tables above:
-- the lote of a note's last asynchronous send; the company's next lote number, municipal
-- registration and the service-tax settings its RPS carries; the municipal web-service
-- credentials, settings folders and printed-form texts; and the NFS-e number written back to
-- the order, the receivable (with the last send's error text) and the schedule.

ALTER TABLE nota
  ADD COLUMN loterps INT DEFAULT 0;

ALTER TABLE parametros
  ADD COLUMN loteservico INT DEFAULT 0,
  ADD COLUMN insc_municipal VARCHAR(20),
  ADD COLUMN insentivocultural INT DEFAULT 1,
  ADD COLUMN codigotributacaomunicipio VARCHAR(20),
  ADD COLUMN cnae VARCHAR(10),
  ADD COLUMN exigibilidadeiss INT DEFAULT 0,
  ADD COLUMN item_semvalor_notaservico INT DEFAULT 0,
  ADD COLUMN controlalote CHAR(1) DEFAULT 'N',
  ADD COLUMN mesanoreferencia INT DEFAULT 0;

ALTER TABLE parametros_nota
  ADD COLUMN metodo_envio INT DEFAULT 0,    -- 0 synchronous send, else an asynchronous lote
  ADD COLUMN userweb VARCHAR(60),
  ADD COLUMN senhaweb VARCHAR(60),          -- a secret: never logged or shown
  ADD COLUMN arquivo_ini VARCHAR(255),      -- folder of Cidades.ini and the provider files
  ADD COLUMN arquivo_schemas VARCHAR(255),
  ADD COLUMN logo_prefeitura VARCHAR(255),
  ADD COLUMN nomeprefeitura VARCHAR(150);

ALTER TABLE pedido
  ADD COLUMN numnotaservico VARCHAR(20);

ALTER TABLE ct_receber
  ADD COLUMN nota_servico VARCHAR(20),
  ADD COLUMN erro TEXT;

ALTER TABLE agenda
  ADD COLUMN nota VARCHAR(20);
